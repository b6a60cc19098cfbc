#!/usr/bin/python3
"""A folder passed through FUSE whose writes are all taken and all lost, the loss
told only when a descriptor of the written file is closed (EIO from flush), as a
network file system that cannot reach its server does. Files put in the backing
folder read as they are.

    late_failing_fs.py BACKING MOUNTPOINT

Stays in the foreground until unmounted (fusermount -u MOUNTPOINT).
Takes Debian's python3-fusepy."""

import errno
import os
import sys

from fusepy import FuseOSError
from passthrough_fs import PassThrough, serve


class LateFailing(PassThrough):
    def __init__(self, backing):
        super().__init__(backing)
        self.lost = set()  # handles written since their last flush

    def write(self, path, data, offset, fh):
        self.lost.add(fh)
        return len(data)

    def flush(self, path, fh):
        if fh in self.lost:
            self.lost.discard(fh)
            raise FuseOSError(errno.EIO)
        return 0

    def release(self, path, fh):
        self.lost.discard(fh)
        return super().release(path, fh)


if __name__ == '__main__':
    backing, mountpoint = sys.argv[1:3]
    serve(LateFailing(os.path.abspath(backing)), mountpoint)
