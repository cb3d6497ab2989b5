/*
 * Lays out the Multiplier window from a snapshot as an ordered list of fills and texts.
 * TakeGridSnapshot copies the window globals and the contest's window view. LayoutGrid then picks
 * the multiplier view when no call is typed and the call view otherwise. Each view pushes its
 * background fill first, so later operations paint over it.
 */
#include "multiplier_window/grid_layout.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "multiplier_window/window_state.h"

namespace {

constexpr int kLabelStartX = 5;
constexpr int kLabelStepX = 40;
constexpr int kLabelStepY = 15;
// The item's height is split into seven equal rows: row 0 holds the header, and row k + 1 holds
// band k.
constexpr int kRowsPerItem = 7;

struct Placed {
  const char* text;
  int x;
  int y;
};
constexpr Placed kHeader[] = {
    {"Band", 20, 18}, {"Mode", 100, 18}, {"Time", 178, 18}, {"Continent", 245, 18}};
constexpr int kCallX = 140;
constexpr int kCallY = 0;
// Cells 0 to 3 of a band row: band name, mode, time, continent. Cell 4 is never shown.
constexpr int kCellX[] = {20, 100, 180, 260};

GridDrawOp Fill(const GridRect& rect, GridColor color) {
  GridDrawOp op;
  op.kind = GridDrawOp::Kind::kFill;
  op.rect = rect;
  op.color = color;
  return op;
}

GridDrawOp Text(std::string text, int x, int y) {
  GridDrawOp op;
  op.kind = GridDrawOp::Kind::kText;
  op.x = x;
  op.y = y;
  op.text = std::move(text);
  return op;
}

bool IsBandIndex(int band) { return band >= 0 && band < kContestBandCount; }

void LayOutMultiplierView(const GridSnapshot& snapshot, const GridRect& item,
                          std::vector<GridDrawOp>& ops) {
  ops.push_back(Fill(item, kMultiplierViewColor));
  // Without a valid band, only the background is painted, whatever labels the snapshot holds.
  if (!IsBandIndex(snapshot.currentBand)) return;
  std::vector<std::string> labels = snapshot.multipliers;
  // std::string compares bytes as unsigned char, so a label with a byte above 127 sorts after the
  // ASCII ones.
  std::sort(labels.begin(), labels.end());
  int x = kLabelStartX;
  int y = 0;
  for (std::string& label : labels) {
    ops.push_back(Text(std::move(label), x, y));
    x += kLabelStepX;
    // With right 200, the fourth label moves x to 165, which is over 160, so each line holds four
    // labels. Lines start at y 0, not at item.top.
    if (x > item.right - kLabelStepX) {
      y += kLabelStepY;
      x = kLabelStartX;
    }
  }
}

void LayOutCallView(const GridSnapshot& snapshot, const GridRect& item,
                    std::vector<GridDrawOp>& ops) {
  ops.push_back(Fill(item, kCallViewColor));
  // This divides the bottom edge, not the height. Bottom 182 gives rows 26 high, and an item under
  // 7 pixels gives 0, which puts every row at y 0.
  const int h = item.bottom / kRowsPerItem;
  if (IsBandIndex(snapshot.currentBand)) {
    // The strip always starts at x 0. For band 2 in a 182-high item it covers y 78 to 104.
    ops.push_back(
        Fill({0, (snapshot.currentBand + 1) * h, item.right, (snapshot.currentBand + 2) * h},
             kCurrentBandColor));
  }
  ops.push_back(Text(kHeader[0].text, kHeader[0].x, kHeader[0].y));
  ops.push_back(Text(kHeader[1].text, kHeader[1].x, kHeader[1].y));
  ops.push_back(Text(snapshot.enteredCall, kCallX, kCallY));
  ops.push_back(Text(kHeader[2].text, kHeader[2].x, kHeader[2].y));
  ops.push_back(Text(kHeader[3].text, kHeader[3].x, kHeader[3].y));
  // 160m (band 0) has no text row: its strip sits right below the header.
  for (int band = 1; band < kContestBandCount; ++band) {
    const std::vector<std::string>& row = snapshot.bandCallRows[band];
    // Only the four positioned cells can be drawn, so a short row draws just the cells it has.
    const std::size_t cells = std::min(row.size(), std::size(kCellX));
    for (std::size_t cell = 0; cell < cells; ++cell) {
      ops.push_back(Text(row[cell], kCellX[cell], (band + 1) * h));
    }
  }
}

}  // namespace

GridSnapshot TakeGridSnapshot(const CContest& contest) {
  GridSnapshot snapshot;
  snapshot.enteredCall = g_strEnteredCall;
  snapshot.currentBand = g_nCurrentBand;
  WindowView view = contest.TakeWindowView(snapshot.currentBand);
  snapshot.bandCallRows = std::move(view.bandCallRows);
  snapshot.multipliers = std::move(view.multipliers);
  return snapshot;
}

std::vector<GridDrawOp> LayoutGrid(const GridSnapshot& snapshot, const GridRect& item) {
  std::vector<GridDrawOp> ops;
  if (snapshot.enteredCall.empty()) {
    LayOutMultiplierView(snapshot, item, ops);
  } else {
    LayOutCallView(snapshot, item, ops);
  }
  return ops;
}
