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

from fusepy import FUSE, FuseOSError, Operations


class LateFailing(Operations):
    use_ns = True

    def __init__(self, backing):
        self.backing = backing
        self.lost = set()  # handles written since their last flush

    def _at(self, path):
        return os.path.join(self.backing, path.lstrip('/'))

    def getattr(self, path, fh=None):
        st = os.fstat(fh) if fh is not None else os.lstat(self._at(path))
        return {'st_mode': st.st_mode, 'st_ino': st.st_ino, 'st_nlink': st.st_nlink, 'st_uid': st.st_uid,
                'st_gid': st.st_gid, 'st_size': st.st_size, 'st_atime': st.st_atime_ns,
                'st_mtime': st.st_mtime_ns, 'st_ctime': st.st_ctime_ns}

    def readdir(self, path, fh):
        return ['.', '..'] + os.listdir(self._at(path))

    def open(self, path, flags):
        return os.open(self._at(path), flags & ~os.O_CREAT)

    def create(self, path, mode):
        return os.open(self._at(path), os.O_RDWR | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, mode)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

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
        os.close(fh)
        return 0

    def truncate(self, path, length, fh=None):
        if fh is not None:
            os.ftruncate(fh, length)
        else:
            os.truncate(self._at(path), length)

    def unlink(self, path):
        os.unlink(self._at(path))

    def rename(self, old, new):
        os.rename(self._at(old), self._at(new))

    def link(self, target, source):
        os.link(self._at(source), self._at(target))


if __name__ == '__main__':
    backing, mountpoint = sys.argv[1:3]
    # No caching in the kernel, every look asks the backing folder; inode numbers
    # are the backing folder's; a removed file that is still open goes at once.
    try:
        FUSE(LateFailing(os.path.abspath(backing)), mountpoint, foreground=True, use_ino=True, hard_remove=True,
             attr_timeout=0, entry_timeout=0, negative_timeout=0)
    except RuntimeError:
        sys.exit(1)  # libfuse has said why on stderr
