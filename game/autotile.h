// The joining pieces of the shared town legend (assets/stages/town.legend): roads, rivers,
// hedges, red and slate roofs and house walls come in pieces that join their neighbours.
// A stage is drawn with any piece of a family and the autotiler picks, for each cell, the
// piece that joins the cells around it. The editor calls it on every cell it paints; the
// stage tests hold the shipped stages to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/stage.h"

namespace tmq {

enum class TileFamily : uint8_t {
  Other,  // any tile that is drawn as it stands (grass, trees, the goal house...)
  Road,
  Zebra,  // zebra crossings and the goal doorstep: stay as drawn, join roads
  River,
  Bridge,  // 80 carries the road left-right over a river running up-down, 81 the other way
  RedRoof,
  SlateRoof,
  Wall,  // house walls, with a window or a door: join left and right only
  Hedge,
};

TileFamily FamilyOfTile(uint8_t tile);

// A cell whose family has no piece for the way its neighbours join (a river cell joining
// three ways, a wall alone): it keeps its tile and is reported.
struct AutotileFault {
  int column = 0, row = 0;
  std::string text;
};

// The piece of the cell (column, row) of `stage`, chosen from the families of its four
// neighbours (a road or river running into the map's edge goes on past it when it comes
// from the other side; hedges, roofs and walls end there). Returns the tile as it is for
// cells of no joining family, and for one that has no piece (with `fault` filled).
uint8_t JoiningPiece(const StageData& stage, int column, int row, AutotileFault* fault);

// Re-picks the piece of every cell of the map at once (each from the tiles as they were).
std::vector<AutotileFault> AutotileAll(StageData* stage);
// Re-picks the pieces the cell (column, row) can change: its own and its four neighbours'.
void AutotileAround(StageData* stage, int column, int row);

}  // namespace tmq
