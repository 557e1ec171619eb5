/*
 * Picks one free name in the save's own folder, then renames the save and its journal files to it
 * one by one, holding the folder's lock until the function returns.
 */
#include "app/damaged_save_aside.hpp"

#include <ctime>
#include <system_error>

#include "engine/runtime/log.hpp"
#include "engine/storage/save_folder.hpp"

namespace app {

std::filesystem::path DamagedSaveName(const std::filesystem::path& folder, std::int64_t unixMillis) {
    // Whole seconds only: 1999 ms becomes 1, so two saves put aside within one second share a
    // stamp and the counter below separates them.
    const std::time_t now = static_cast<std::time_t>(unixMillis / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    for (int n = 1;; ++n) {
        // The first try has no number; the second ends in "-2".
        const std::string name =
            std::string("mergelings-damaged-") + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".db";
        if (!std::filesystem::exists(folder / name, ec)) return folder / name;
    }
}

bool PutDamagedSaveAside(const std::filesystem::path& save, std::int64_t unixMillis,
                         std::filesystem::path* aside, std::string* error) {
    const std::filesystem::path folder = save.parent_path();
    auto lock = engine::SaveFolderLock::TryLock(folder, nullptr, error);
    if (!lock) return false;
    *aside = DamagedSaveName(folder, unixMillis);
    // The journal's files go with the file they belong to, so that the new game is not read with them.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path from = save.string() + suffix;
        std::error_code ec;
        // symlink_status looks at a link itself, so even a dangling one is moved; absent journal
        // files are skipped.
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
        // The suffix follows ".db", as in "….db-wal", so SQLite still pairs the journal with its
        // database.
        std::filesystem::rename(from, aside->string() + suffix, ec);
        if (ec) {
            if (error) *error = "cannot move " + from.string() + " aside: " + ec.message();
            return false;
        }
    }
    engine::Log().error("the saved game could not be read; it is kept as {} and a new game begins",
                        aside->string());
    return true;
}

}  // namespace app
