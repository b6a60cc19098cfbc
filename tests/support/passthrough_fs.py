"""What the FUSE stand-ins that pass a backing folder through share: its entries
as they are, every new name (made, renamed to, linked) through _new, where a
stand-in may refuse it, and the mount. Not a stand-in of its own.

Takes Debian's python3-fusepy."""

import os
import sys

from fusepy import FUSE, Operations


class PassThrough(Operations):
    use_ns = True

    def __init__(self, backing):
        self.backing = backing

    def _at(self, path):
        return os.path.join(self.backing, path.lstrip('/'))

    def _new(self, path):
        return self._at(path)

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
        return os.open(self._new(path), os.O_RDWR | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, mode)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        return os.pwrite(fh, data, offset)

    def release(self, path, fh):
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
        os.rename(self._at(old), self._new(new))

    def link(self, target, source):
        os.link(self._at(source), self._new(target))


def serve(operations, mountpoint):
    """Mounts operations at mountpoint and answers in the foreground until it is
    unmounted; exits with 1 when libfuse cannot mount it."""
    # No caching in the kernel, every look asks the backing folder; inode numbers
    # are the backing folder's; a removed file that is still open goes at once.
    try:
        FUSE(operations, mountpoint, foreground=True, use_ino=True, hard_remove=True, attr_timeout=0,
             entry_timeout=0, negative_timeout=0)
    except RuntimeError:
        sys.exit(1)  # libfuse has said why on stderr
