#include "economy/number_text.hpp"

namespace number_text {

void AppendGrouped(std::string& out, int64_t n) {
    // Widest case: 19 digits, 6 separators and a sign.
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    // Work on the magnitude as unsigned so that the most negative value needs no special case.
    uint64_t m = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) *--p = ',';
        *--p = static_cast<char>('0' + m % 10);
        m /= 10;
        ++digits;
    } while (m != 0);
    if (n < 0) *--p = '-';
    out.append(p, static_cast<size_t>(end - p));
}

std::string Grouped(int64_t n, std::string_view suffix) {
    std::string out;
    AppendGrouped(out, n);
    out.append(suffix);
    return out;
}

}  // namespace number_text
