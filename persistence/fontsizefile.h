#pragma once

#include <QString>

#include <optional>

namespace vbc {

inline constexpr const char* kFontSizeFileName = "fontsize.dat";

// The size the main window chose for its face, kept beside the program so that a later start need not
// try the sizes again: under a key of what the choice depends on (the key is the caller's), with the width
// of a sample line at that size, which tells whether the face still measures as it did.
struct KeptSize
{
    int pixelSize = 0;
    double sampleWidth = 0;
};

// The size kept under the key in the program folder's size file; nothing where the file holds none, or
// cannot be read, or where the line is not whole.
std::optional<KeptSize> LoadKeptSize(const QString& programFolder, const QString& key);

// Keeps the size under its key, before those of a few other keys (another face, another screen), replacing
// the earlier file once the new one is whole. A failure is of no consequence but a later start's trial.
bool SaveKeptSize(const QString& programFolder, const QString& key, const KeptSize& size, QString* error);

} // namespace vbc
