/*
 * Unpacks one named entry at a time into a temporary file that this object owns and deletes.
 */
#include "chart/ydatafile.h"

#include "foundation/ydocpack.h"
#include "foundation/yfile.h"
#include "foundation/ypath.h"
#include "foundation/ytempfile.h"

YDataEntryFile::~YDataEntryFile() {
    Remove();
}

void YDataEntryFile::Remove() {
    if (path_.Length() > 0) YFile_Delete(path_);
    path_.Clear();
}

int YDataEntryFile::Extract(const YStr& dataPath, const YStr& entry) {
    // The earlier file must go first, since path_ is its only record and is overwritten below.
    Remove();
    packCode_ = 0;
    YFileClass reserved;
    int result = 0;
    if (!YFile_CreateTemp(path_, reserved, YStr(), &result)) return kYDataNoTempFile;
    int value = 0;
    if (!YDocPack_Extract(dataPath, entry, path_, value, packCode_, kYDataEntryLimit))
        return kYDataNotExtracted;
    return kYDataExtracted;
}
