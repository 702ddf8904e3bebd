// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

// Pictures are drawn by a program of their own, dualcut-plot, so that only a run that asks for
// one loads Qt. It is run as
//
//     dualcut-plot KIND PATH
//
// with the picture's data, as the kind defines it, on its standard input. It writes the
// picture to PATH, as SVG or PNG by its extension, and exits 0; or exits 1 with the reason as
// the last line of its standard error, or 2 on bad usage or an unknown kind. Kinds:
//   disconnection  Q, P and P2 against p (disconnection_data.h).
namespace dualcut {

// Why a picture was not drawn, in words for the user.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether path names a picture file: .svg or .png, in any case.
bool IsPictureFile(const std::string& path);

// Why no picture can be drawn to path, empty when one can: path must be a picture file, and
// this build must have dualcut-plot, installed where the running program expects it.
std::string PicturePathProblem(const std::string& path);

// Draws a picture of kind from data into path with dualcut-plot. Text it writes on standard
// error while succeeding goes on to ours. Throws PictureError when the picture was not drawn.
void DrawPicture(const std::string& kind, const std::string& data, const std::string& path);

// DrawPicture with the program named: its whole protocol, for the tests.
void RunPictureProgram(const std::filesystem::path& program, const std::string& kind,
                       const std::string& data, const std::string& path);

}  // namespace dualcut
