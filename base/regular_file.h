// Opening the files the game and its tools read. Only a regular file (after following
// links) is ever read: a named pipe, device, socket or folder counts as a missing file. The
// file is opened without waiting, so a pipe with no writer cannot stall the caller, and
// then switched back to ordinary blocking reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A read-only descriptor (close-on-exec) of the regular file at `path`, or -1 (errno set;
// ENOENT-like outcomes for every refused kind of file: EINVAL for a file that is not regular).
int OpenRegularFile(const char* path);

// The same file as a stdio stream for binary reading, or null.
std::FILE* OpenRegularStream(const char* path);

// The whole regular file into *out when it holds at most `limit` bytes; false when it cannot
// be opened, cannot be read or is larger (then *out is empty).
bool ReadRegularFile(const char* path, size_t limit, std::vector<uint8_t>* out);
bool ReadRegularFile(const char* path, size_t limit, std::string* out);
