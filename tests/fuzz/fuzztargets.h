// The fuzz targets as plain functions, so that libFuzzer (./build.sh fuzz) and
// the corpus replay test of every other build run the same code on an input.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz
{

// Each returns what went wrong with the input, or an empty text when the
// library met every expectation on it.

// The input as a cached rate document, read into a currency category of its own.
QByteArray rateTable(const std::uint8_t *data, std::size_t size);
// The input as a unit name and as the amount, field width, format, precision,
// fill character and decimals of a value in one of the catalogue's units.
QByteArray lookups(const std::uint8_t *data, std::size_t size);
// The input as a compiled message catalogue, looked up by the registry's reader
// (built with glibc's extensions only).
QByteArray catalogue(const std::uint8_t *data, std::size_t size);
// The input as a query that a person typed, read and completed.
QByteArray query(const std::uint8_t *data, std::size_t size);
// The input as a unit expression, read and checked against a reference reader.
QByteArray expression(const std::uint8_t *data, std::size_t size);

} // namespace Fuzz

// libFuzzer's entry point: a finding is a report on stderr and an abort.
#define TESMARA_FUZZ_ENTRY(target)                                                                                     \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)                                  \
    {                                                                                                                  \
        const QByteArray problem = target(data, size);                                                                 \
        if (!problem.isEmpty()) {                                                                                      \
            std::fprintf(stderr, "%s\n", problem.constData());                                                         \
            std::abort();                                                                                              \
        }                                                                                                              \
        return 0;                                                                                                      \
    }
