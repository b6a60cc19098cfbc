#!/usr/bin/python3
"""A folder passed through FUSE that takes names of at most MAX bytes and says
so (statfs), as eCryptfs homes (143) and some FUSE disks do; a longer new name
fails with ENAMETOOLONG. Like every FUSE disk here it offers neither unnamed
files nor the no-replace rename; hard links only when LINKS is "links".

    short_names_fs.py BACKING MOUNTPOINT MAX [LINKS]

Stays in the foreground until unmounted (fusermount -u MOUNTPOINT).
Takes Debian's python3-fusepy."""

import errno
import os
import sys

from fusepy import FUSE, FuseOSError, Operations


class ShortNames(Operations):
    use_ns = True

    def __init__(self, backing, most, links):
        self.backing = backing
        self.most = most
        self.links = links

    def _at(self, path):
        return os.path.join(self.backing, path.lstrip('/'))

    def _new(self, path):
        if len(os.path.basename(path).encode('utf-8', 'surrogateescape')) > self.most:
            raise FuseOSError(errno.ENAMETOOLONG)
        return self._at(path)

    def statfs(self, path):
        st = os.statvfs(self._at(path))
        return {'f_bsize': st.f_bsize, 'f_frsize': st.f_frsize, 'f_blocks': st.f_blocks, 'f_bfree': st.f_bfree,
                'f_bavail': st.f_bavail, 'f_files': st.f_files, 'f_ffree': st.f_ffree, 'f_favail': st.f_favail,
                'f_namemax': self.most}

    def getattr(self, path, fh=None):
        st = os.fstat(fh) if fh is not None else os.lstat(self._at(path))
        return {'st_mode': st.st_mode, 'st_ino': st.st_ino, 'st_nlink': st.st_nlink, 'st_uid': st.st_uid,
                'st_gid': st.st_gid, 'st_size': st.st_size, 'st_atime': st.st_atime_ns,
                'st_mtime': st.st_mtime_ns, 'st_ctime': st.st_ctime_ns}

    def readdir(self, path, fh):
        return ['.', '..'] + os.listdir(self._at(path))

    def readlink(self, path):
        return os.readlink(self._at(path))

    def open(self, path, flags):
        return os.open(self._at(path), flags & ~os.O_CREAT)

    def create(self, path, mode):
        return os.open(self._new(path), os.O_RDWR | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, mode)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        return os.pwrite(fh, data, offset)

    def fsync(self, path, datasync, fh):
        os.fsync(fh)
        return 0

    def release(self, path, fh):
        os.close(fh)
        return 0

    def truncate(self, path, length, fh=None):
        if fh is not None:
            os.ftruncate(fh, length)
        else:
            os.truncate(self._at(path), length)

    def chmod(self, path, mode):
        os.chmod(self._at(path), mode)

    def chown(self, path, uid, gid):
        os.lchown(self._at(path), uid, gid)

    def utimens(self, path, times=None):
        os.utime(self._at(path), ns=times, follow_symlinks=False)

    def mkdir(self, path, mode):
        os.mkdir(self._new(path), mode)

    def rmdir(self, path):
        os.rmdir(self._at(path))

    def symlink(self, target, source):
        os.symlink(source, self._new(target))

    def unlink(self, path):
        os.unlink(self._at(path))

    def rename(self, old, new):
        os.rename(self._at(old), self._new(new))

    def link(self, target, source):
        if not self.links:
            raise FuseOSError(errno.EPERM)
        os.link(self._at(source), self._new(target))


if __name__ == '__main__':
    backing, mountpoint, most = sys.argv[1:4]
    links = sys.argv[4:5] == ['links']
    try:
        FUSE(ShortNames(os.path.abspath(backing), int(most), links), mountpoint, foreground=True, use_ino=True,
             hard_remove=True, attr_timeout=0, entry_timeout=0, negative_timeout=0)
    except RuntimeError:
        sys.exit(1)  # libfuse has said why on stderr
