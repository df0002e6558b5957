#pragma once

#include <QtGlobal>

// Progress of a long answer (a downloaded file) as it arrives, reported on
// the thread that waits for it: the announced size first, then the bytes so
// far. A total of -1 means the size is not known.
class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    virtual void transferBegin(qint64 total) = 0;
    virtual void transferWork(qint64 done, qint64 total) = 0;
};
