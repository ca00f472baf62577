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
// The input of the pipeline targets, split: a model file, optionally followed by a line "%%" and
// a load-case file (`no_case` when there is none). False for a model whose header claims more
// than 64 nodes or 16 modes: large models are the reader target's, and their solutions take long.
bool fuzz_small_model_input(const uint8_t* data,
                            size_t size,
                            const std::string& no_case,
                            std::string* model_text,
                            std::string* case_text);
// LOAD of `model_text` (a memory file) as the load command does it; whether a model was loaded
// that can be computed.
bool fuzz_load(const std::string& model_text);
