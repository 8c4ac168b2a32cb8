#pragma once
#include <QByteArray>
#include <QString>

namespace ladora {

// Writing a large folder of generated files again. Freeing the blocks of a deleted file is the most
// expensive part of replacing it on many file systems (and on one mounted with "discard" it waits for
// the disk), so a file of the folder's previous state is moved into place and written over instead.
// The only platform-specific file calls of the program live here.

// Moves from to to when from is a plain file of its own (no link of any kind, a single name); false
// when it is not, or cannot be moved. An existing to is replaced.
bool takeOverFile(const QString& from, const QString& to);

// Writes data into the file, over its old content without freeing its blocks first; the file is
// cut to the new size. A file that cannot be opened for writing is removed and written anew. False
// with the system's reason when the file cannot be written.
bool writeFileOver(const QString& path, const QByteArray& data, QString* reason);

} // namespace ladora
