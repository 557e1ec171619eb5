// Add, subtract and compare checked against GMP's exact integers over random values of the ranges the
// game uses: whole numbers of 1 to 15 groups, parts of up to six digits for comparisons and of any
// 32-bit value for additions and subtractions, thousands 0 to 14.
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "tests/economy/big_number_helpers.hpp"

namespace {

class Mpz {
  public:
    Mpz() { mpz_init(v_); }
    ~Mpz() { mpz_clear(v_); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    mpz_ptr get() { return v_; }
    mpz_srcptr get() const { return v_; }
    std::string Digits() const {
        std::string s(mpz_sizeinbase(v_, 10) + 2, '\0');
        mpz_get_str(s.data(), 10, v_);
        s.resize(std::char_traits<char>::length(s.c_str()));
        return s;
    }

  private:
    mpz_t v_;
};

void SetWhole(Mpz& out, const BigWholeNumber& n) {
    mpz_set_ui(out.get(), 0);
    for (int i = BigWholeNumber::maxValueLength - 1; i >= 0; --i) {
        mpz_mul_ui(out.get(), out.get(), 1000);
        mpz_add_ui(out.get(), out.get(), static_cast<unsigned long>(n.values[i]));
    }
}

// value x 1000^thousand
void SetScaled(Mpz& out, const Mpz& value, int thousand) {
    Mpz scale;
    mpz_ui_pow_ui(scale.get(), 1000, static_cast<unsigned long>(thousand));
    mpz_mul(out.get(), value.get(), scale.get());
}

void SetPart(Mpz& out, const BigPartNumber& p) {
    Mpz v;
    mpz_set_ui(v.get(), static_cast<unsigned long>(p.value));
    SetScaled(out, v, p.thousand);
}

class BigNumberVsGmp : public testing::Test {
  protected:
    BigNumberVsGmp() {
        mpz_ui_pow_ui(largest_.get(), 10, 45);
        mpz_sub_ui(largest_.get(), largest_.get(), 1);
    }

    // Groups of 0 and 999 are common so that carries and borrows run far.
    BigWholeNumber RandomWhole() {
        BigWholeNumber::Groups g{};
        const int len = std::uniform_int_distribution<int>(1, BigWholeNumber::maxValueLength)(rng_);
        for (int i = 0; i < len; ++i) {
            switch (std::uniform_int_distribution<int>(0, 3)(rng_)) {
                case 0:
                    g[i] = 0;
                    break;
                case 1:
                    g[i] = 999;
                    break;
                default:
                    g[i] = std::uniform_int_distribution<int>(0, 999)(rng_);
            }
        }
        return BigWholeNumber(g);
    }

    BigPartNumber RandomPart(int32_t maxValue) {
        int32_t v = std::uniform_int_distribution<int32_t>(0, maxValue)(rng_);
        if (std::uniform_int_distribution<int>(0, 3)(rng_) == 0) v %= 1000;  // short values too
        return {v, std::uniform_int_distribution<int32_t>(0, 14)(rng_)};
    }

    // The exact result, clamped into the range as the number clamps it.
    void Clamp(Mpz& x) {
        if (mpz_cmp(x.get(), largest_.get()) > 0) mpz_set(x.get(), largest_.get());
        if (mpz_sgn(x.get()) < 0) mpz_set_ui(x.get(), 0);
    }

    void ExpectSame(const BigWholeNumber& n, const Mpz& expected, const std::string& what) {
        for (int i = 0; i < BigWholeNumber::maxValueLength; ++i) {
            ASSERT_TRUE(n.values[i] >= 0 && n.values[i] <= 999) << what << " group " << i;
        }
        BigWholeNumber recount = n;
        recount.DetermineCurValueLen();
        ASSERT_EQ(n.len, recount.len) << what;
        ASSERT_EQ(DigitsOf(n), expected.Digits()) << what;
    }

    // Applies one part step to n and to its exact twin, then compares them.
    void CheckPartStep(BigWholeNumber n, const BigPartNumber& p, bool add) {
        Mpz a, b;
        SetWhole(a, n);
        SetPart(b, p);
        const std::string what = DigitsOf(n) + (add ? " + " : " - ") + PartText(p);
        (add ? mpz_add : mpz_sub)(a.get(), a.get(), b.get());
        Clamp(a);
        add ? n.Add(p) : n.Sub(p);
        ExpectSame(n, a, what);
    }

    // A part made of the number's two highest groups, nudged by delta: the close calls.
    static BigPartNumber TopOf(const BigWholeNumber& n, int delta) {
        return {std::max(0, n.values[n.len - 1] * 1000 + n.values[n.len - 2] + delta), n.len - 2};
    }

    static std::string PartText(const BigPartNumber& p) {
        std::string text = "(";
        return text.append(std::to_string(p.value))
            .append(",")
            .append(std::to_string(p.thousand))
            .append(")");
    }

    std::mt19937_64 rng_{20240611};
    Mpz largest_;
    static constexpr int kRounds = 20000;
};

TEST_F(BigNumberVsGmp, AddPart) {
    for (int round = 0; round < kRounds; ++round) {
        CheckPartStep(RandomWhole(), RandomPart(std::numeric_limits<int32_t>::max()), true);
    }
}

// Prices and lap rewards (one to six digits at thousands 0 to 12) take the short way, which lays both
// groups in one word: chains of them, as laps pay into one balance, at and just above the number's
// top so that len must grow, with values whose groups are 999 so that both halves carry.
TEST_F(BigNumberVsGmp, AddShortPartsInARow) {
    const int32_t edgeValues[] = {1, 999, 1000, 1999, 999000, 999999};
    for (int round = 0; round < kRounds / 8; ++round) {
        BigWholeNumber n = RandomWhole();
        for (int lap = 0; lap < 8; ++lap) {
            const int32_t value = lap % 2 == 0 ? edgeValues[(round + lap / 2) % std::size(edgeValues)]
                                               : std::uniform_int_distribution<int32_t>(1, 999999)(rng_);
            const int32_t nearTop = n.len - 3 + std::uniform_int_distribution<int32_t>(-1, 3)(rng_);
            const int32_t thousand = round % 4 == 0 ? std::uniform_int_distribution<int32_t>(0, 12)(rng_)
                                                    : std::clamp(nearTop, 0, 12);
            CheckPartStep(n, {value, thousand}, true);
            n.Add(BigPartNumber(value, thousand));
        }
    }
}

TEST_F(BigNumberVsGmp, SubPart) {
    for (int round = 0; round < kRounds; ++round) {
        const BigWholeNumber n = RandomWhole();
        // Half the time the part is cut from the number itself, so that results near zero come up.
        const bool nearZero = round % 2 == 0 && n.len >= 2;
        CheckPartStep(n, nearZero ? TopOf(n, 0) : RandomPart(std::numeric_limits<int32_t>::max()), false);
    }
}

TEST_F(BigNumberVsGmp, AddWhole) {
    for (int round = 0; round < kRounds; ++round) {
        BigWholeNumber n = RandomWhole();
        const BigWholeNumber m = RandomWhole();
        Mpz a, b;
        SetWhole(a, n);
        SetWhole(b, m);
        mpz_add(a.get(), a.get(), b.get());
        Clamp(a);
        n.Add(m);
        ExpectSame(n, a, DigitsOf(m));
    }
}

TEST_F(BigNumberVsGmp, CompareWithPart) {
    for (int round = 0; round < kRounds; ++round) {
        const BigWholeNumber n = RandomWhole();
        BigPartNumber p = RandomPart(999999);
        // Parts shaped like the number's top groups make the close calls.
        if (round % 2 == 0 && n.len >= 2) {
            const int delta = std::uniform_int_distribution<int>(-2, 2)(rng_);
            p = BigPartNumber(std::max(0, n.values[n.len - 1] * 1000 + n.values[n.len - 2] + delta),
                              n.len - 2);
        }
        Mpz a, b;
        SetWhole(a, n);
        SetPart(b, p);
        ASSERT_EQ(n.IsBiggerOrEqualTo(p), mpz_cmp(a.get(), b.get()) >= 0)
            << DigitsOf(n) << " >= " << PartText(p);
        ASSERT_EQ(n.IsBiggerThanZero(), mpz_sgn(a.get()) > 0);
    }
}

// Multiply rounds each group's float product on its own; the oracle applies that same rule and sums
// the rounded products exactly, which checks the splitting and carrying of products up to 2^64.
TEST_F(BigNumberVsGmp, MultiplySumsRoundedGroupProducts) {
    // Past 10^12 the products leave 64 bits and take the exact slow way.
    const float fixedFactors[] = {0.5f, 1.1f, 1.5f, 2.0f, 3.0f, 6.0f, 17280.0f, 3e15f, 7e20f};
    for (int round = 0; round < kRounds; ++round) {
        const BigWholeNumber n = RandomWhole();
        const float mul = round % 2 == 0 ? fixedFactors[round / 2 % std::size(fixedFactors)]
                                         : std::uniform_real_distribution<float>(0.0f, 1e6f)(rng_);
        Mpz expected, term, piece;
        mpz_set_d(term.get(), std::nearbyint(static_cast<float>(n.values[0]) * mul));
        mpz_set(expected.get(), term.get());
        for (int i = 1; i < n.len; ++i) {
            mpz_set_d(term.get(), std::nearbyint(static_cast<float>(n.values[i]) * mul * 1000.0f));
            SetScaled(piece, term, i - 1);
            mpz_add(expected.get(), expected.get(), piece.get());
        }
        Clamp(expected);
        ExpectSame(n.Multiply(mul), expected, DigitsOf(n) + " x " + std::to_string(mul));
    }
}

}  // namespace
