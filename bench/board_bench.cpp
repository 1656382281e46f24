// Hot paths of the board: the fit scans asked after every move (and by dealing), the turned-fit
// search of the suggestion, and a five-line clear with its bursts run to the end.
#include <benchmark/benchmark.h>

#include "board/BoardFixture.h"

namespace {

using qm::MyAxis;

// Nearly full, no line full, and no place for a 3 × 3 square: every anchor is tried.
const std::vector<std::string> kCrowded{".1111111", "1.111111", "11.11111", "111.1111",
                                        "1111.111", "11111.11", "111111.1", "1111111."};
const std::vector<MyAxis> kSquare3{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
const std::vector<MyAxis> kBar5{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};

void BM_CheckShapeFitableNoPlace(benchmark::State& state) {
    qmtest::BoardFixture f;
    f.SetBoard(kCrowded);
    for (auto _ : state) benchmark::DoNotOptimize(f.board->CheckShapeFitable(kSquare3));
}
BENCHMARK(BM_CheckShapeFitableNoPlace);

void BM_TryRotateThreeTurnsNoPlace(benchmark::State& state) {
    qmtest::BoardFixture f;
    f.SetBoard(kCrowded);
    for (auto _ : state)
        for (int rot : {-90, -180, -270}) benchmark::DoNotOptimize(f.board->TryRotate(kBar5, rot));
}
BENCHMARK(BM_TryRotateThreeTurnsNoPlace);

// Three rows and two columns cleared at once; the time includes the 30 frames in which the
// sweep, its bursts and the pop-up run.
void BM_FiveLineClear(benchmark::State& state) {
    qmtest::BoardFixture f;
    f.MakeShape({{0, 0}}, 9);  // keeps the tray from being dealt anew
    // Columns 0 and 1 are filled below, which completes them and rows 0..2; rows 3..7 and
    // columns 2..7 keep a hole each.
    const std::vector<std::string> before{"..1111..", "..111.11", "..11.111", "..1.1111",
                                          "...11111", "..111111", "..111111", "..111111"};
    for (auto _ : state) {
        state.PauseTiming();
        f.SetBoard(before);
        for (int y = 0; y < 8; ++y) {
            f.board->ShowTileBlock(0, y, 2);
            f.board->ShowTileBlock(1, y, 3);
        }
        state.ResumeTiming();
        f.board->Explosion(3);
        f.Frames(30);  // bursts back in their pool before the next round
    }
}
BENCHMARK(BM_FiveLineClear)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
