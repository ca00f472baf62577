// What the fuzz targets share: the program's start on the headless backend, with popups
// recorded and not printed, and model text handed to the reader as a file in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Panels loaded and popups recorded only; done once per process.
void fuzz_start();
// A path that reads as a regular file holding `bytes` (a memory file; the same one each call).
std::string fuzz_file(const uint8_t* bytes, size_t size, int slot = 0);
// Stops the process as a finding: libFuzzer keeps the input that led here.
[[noreturn]] void fuzz_finding(const char* what);
