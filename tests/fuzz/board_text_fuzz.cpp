// The saved board's text, as the store hands it back. Whatever it holds, it is read as a board or
// refused with a reason; a board read from it writes back as the compact text, which reads as the
// same board and writes back the same again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/board/save_object.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const auto board = game::SaveObject::FromJson(std::string(fuzz::AsText(data, size)), &why);
    if (!board) {
        if (why.empty()) fuzz::Fail("a refused board says why");
        return 0;
    }
    const std::string text = board->ToJson();
    const auto again = game::SaveObject::FromJson(text, &why);
    if (!again || !(*again == *board)) fuzz::Fail("a board written back reads the same", text);
    if (again->ToJson() != text) fuzz::Fail("a board writes back the same text twice", text);
    return 0;
}
