// The fit scan of every shape template over an empty, a half-full and a nearly full board,
// side by side with a 64-bit bitboard scan of the same question (the reference, written here
// only), the shape's mask made outside the timing in both; the board asked with bare offsets;
// then dealing a tray, and a saved game's encode and decode.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "rules/SaveGame.h"
#include "rules/ShapeTemplates.h"

namespace {

using qm::MyAxis;

// Rows top first, '1' taken. Half: a checker of 2 × 2 patches. Nearly full: one free cell per
// row on the diagonal (nothing larger than a single block fits).
const std::vector<std::string> kEmpty(8, "........");
const std::vector<std::string> kHalf{"11..11..", "11..11..", "..11..11", "..11..11",
                                     "11..11..", "11..11..", "..11..11", "..11..11"};
const std::vector<std::string> kNearlyFull{".1111111", "1.111111", "11.11111", "111.1111",
                                           "1111.111", "11111.11", "111111.1", "1111111."};
const std::vector<std::string>* const kBoards[] = {&kEmpty, &kHalf, &kNearlyFull};
const char* const kBoardNames[] = {"empty", "half", "nearlyFull"};

std::vector<MyAxis> TemplateOffsets(std::size_t index) {
    std::vector<MyAxis> out;
    for (const auto& b : qm::ShapeTemplates::Parse(qm::ShapeTemplates::Normal()[index].picture)) out.emplace_back(b.x, b.y);
    return out;
}

// The reference: bit y * 8 + x of `taken`; the shape's mask at anchor (0, 0) is shifted over
// every anchor where its box lies on the board, in the same order as the board's scan.
struct Bitboard {
    std::uint64_t taken = 0;
    std::uint64_t mask = 0;
    int w = 0, h = 0;
    bool Fits() const {
        for (int x = 0; x + w <= 8; ++x)
            for (int y = 0; y + h <= 8; ++y)
                if (((mask << (y * 8 + x)) & taken) == 0) return true;
        return false;
    }
};

Bitboard MakeBitboard(const qm::Board& board, const std::vector<MyAxis>& offsets) {
    Bitboard b;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (board.board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Value != 0)
                b.taken |= std::uint64_t{1} << (y * 8 + x);
    for (const MyAxis& o : offsets) {
        b.mask |= std::uint64_t{1} << (o.Y * 8 + o.X);
        b.w = std::max(b.w, o.X + 1);
        b.h = std::max(b.h, o.Y + 1);
    }
    return b;
}

// The board's test as a tray shape asks it after every move: with the mask the shape keeps.
void BM_BoardFit(benchmark::State& state, std::size_t tmpl, int boardCase) {
    qmtest::BoardFixture f;
    f.SetBoard(*kBoards[boardCase]);
    const std::vector<MyAxis> offsets = TemplateOffsets(tmpl);
    const qm::Board::FitMask mask = f.board->FitMaskOf(offsets);
    bool reference = MakeBitboard(*f.board, offsets).Fits();
    if (f.board->CheckShapeFitable(mask) != reference) state.SkipWithError("the scans disagree");
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.board);
        benchmark::DoNotOptimize(f.board->CheckShapeFitable(mask));
    }
}

// The same asked with a bare list of offsets (the board finds the shape's mask among the ones it
// keeps by comparing the offsets).
void BM_BoardFitOffsets(benchmark::State& state, std::size_t tmpl, int boardCase) {
    qmtest::BoardFixture f;
    f.SetBoard(*kBoards[boardCase]);
    const std::vector<MyAxis> offsets = TemplateOffsets(tmpl);
    if (f.board->CheckShapeFitable(offsets) != MakeBitboard(*f.board, offsets).Fits()) state.SkipWithError("the scans disagree");
    for (auto _ : state) benchmark::DoNotOptimize(f.board->CheckShapeFitable(offsets));
}

void BM_BitboardFit(benchmark::State& state, std::size_t tmpl, int boardCase) {
    qmtest::BoardFixture f;
    f.SetBoard(*kBoards[boardCase]);
    Bitboard b = MakeBitboard(*f.board, TemplateOffsets(tmpl));
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.taken);
        benchmark::DoNotOptimize(b.Fits());
    }
}

void BM_DealTray(benchmark::State& state) {
    qmtest::BoardFixture f;
    f.SetBoard(kHalf);
    for (auto _ : state) {
        f.gm->GenerateTray();
        state.PauseTiming();
        f.Frames(1);  // the old tray's objects leave at the end of a frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DealTray)->Unit(benchmark::kMicrosecond);

qm::SaveGame SampleRecord() {
    qm::SaveGame g;
    for (int x = 0; x < 8; ++x) {
        std::vector<int> col;
        for (int y = 0; y < 8; ++y) col.push_back((x + y) % 3 == 0 ? 0 : (x * 8 + y) % 9 + 1 + ((x + y) % 7 == 0 ? 100 : 0));
        g.board.push_back(qm::EncodeColumn(col));
    }
    g.tray = {3, -1, 17};
    g.rotateProgress = 4;
    g.rotateCount = 2;
    g.score = 123456;
    return g;
}

void BM_SaveGameEncodeDecode(benchmark::State& state) {
    const qm::SaveGame g = SampleRecord();
    qm::RestoredGame out;
    auto ok = [](int id) { return id >= -1 && id < 200; };
    for (auto _ : state) {
        std::string text = g.ToJson();
        benchmark::DoNotOptimize(qm::DecodeSaveGame(text, 8, 8, ok, &out));
    }
}
BENCHMARK(BM_SaveGameEncodeDecode);

}  // namespace

int main(int argc, char** argv) {
    const std::size_t n = qm::ShapeTemplates::Normal().size();
    for (int b = 0; b < 3; ++b)
        for (std::size_t t = 0; t < n; ++t) {
            std::string suffix = std::string("/") + kBoardNames[b] + "/t" + std::to_string(t);
            benchmark::RegisterBenchmark(("BoardFit" + suffix).c_str(), BM_BoardFit, t, b);
            benchmark::RegisterBenchmark(("BitboardFit" + suffix).c_str(), BM_BitboardFit, t, b);
            benchmark::RegisterBenchmark(("BoardFitOffsets" + suffix).c_str(), BM_BoardFitOffsets, t, b);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
