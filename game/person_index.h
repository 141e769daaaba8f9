// The persons a truck can run into (the child, the father, abductors), filed by the cell of
// their position, so that each truck looks only at the nine cells around its own instead of
// at every person of the town: the trucks' rule costs time in proportion to the persons, not
// to their square. The index follows the persons by itself: made anew when persons are made
// (Person::Init) or the town's array changes, and told of every move (Person::Update).
#pragma once

#include <cstdint>
#include <vector>

class Person;

// False: the trucks look at every person, as the reference for the tests and the bench.
extern bool PersonIndexOn;

// Persons were made or replaced: the index is made anew at its next use.
void PersonIndexInvalidate();
// Person p moved from (oldX, oldY) to its present position.
void PersonIndexMoved(const Person* p, int32_t oldX, int32_t oldY);
// Person p, met in the index, was taken off the town (PersonRemoved, for good until persons
// are made anew): it leaves the index.
void PersonIndexForget(const Person* p);
// Appends to `slots`, in ascending order, the places in the town's person array of every
// filed person whose square may overlap the 32x32 square at pixel (x, y): all those that do,
// and perhaps a few more (the caller checks the overlap).
void PersonIndexNear(int32_t x, int32_t y, std::vector<int32_t>* slots);
