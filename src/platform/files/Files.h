#pragma once
// The one loading path for every file the game reads and writes. Anything that
// reads a file (preferences, records, ghosts, courses, ad ids, promotion links)
// goes through these steps, so every failure becomes one readable line instead of
// an exception, a crash or a hang:
//
//   1. readRegularFile(path, maxBytes)   only a regular file, never a folder, FIFO
//                                         or device, and never more than maxBytes;
//   2. parseJson(text)                   syntax, bad UTF-8, number overflow and
//                                         nesting past kMaxJsonDepth are problems,
//                                         never exceptions;
//   3. FieldReader(value, file)          walks the value; a wrong field throws
//                                         FileError "FILE: path.to.field: expected X,
//                                         got Y", the one wording all loaders share.
//
// Writing a player's file (preferences, records, ghosts):
//
//   writeFileAtomically(path, text)      a temporary file made with O_EXCL|O_NOFOLLOW
//                                         in the real target's folder, fsync'd and
//                                         renamed over the target; a symlinked target
//                                         stays a symlink. A crash leaves the old or
//                                         the new file, never a torn one.
//   setAside(path)                       a bad player file is renamed to
//                                         "NAME.bad-<unix time>", never deleted.
//
// A player's file that fails steps 1-3: set it aside, keep what was good, say so
// in one line on stderr. A shipped file that fails: one line naming file and
// field, and the game runs without that record where it can.
#include "platform/files/AtomicWrite.h"
#include "platform/files/FieldReader.h"
#include "platform/files/JsonText.h"
#include "platform/files/RegularFile.h"
