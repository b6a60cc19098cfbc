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

from fusepy import FuseOSError
from passthrough_fs import PassThrough, serve


class ShortNames(PassThrough):
    def __init__(self, backing, most, links):
        super().__init__(backing)
        self.most = most
        self.links = links

    def _new(self, path):
        if len(os.path.basename(path).encode('utf-8', 'surrogateescape')) > self.most:
            raise FuseOSError(errno.ENAMETOOLONG)
        return self._at(path)

    def statfs(self, path):
        st = os.statvfs(self._at(path))
        return {'f_bsize': st.f_bsize, 'f_frsize': st.f_frsize, 'f_blocks': st.f_blocks, 'f_bfree': st.f_bfree,
                'f_bavail': st.f_bavail, 'f_files': st.f_files, 'f_ffree': st.f_ffree, 'f_favail': st.f_favail,
                'f_namemax': self.most}

    def readlink(self, path):
        return os.readlink(self._at(path))

    def fsync(self, path, datasync, fh):
        os.fsync(fh)
        return 0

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

    def link(self, target, source):
        if not self.links:
            raise FuseOSError(errno.EPERM)
        super().link(target, source)


if __name__ == '__main__':
    backing, mountpoint, most = sys.argv[1:4]
    links = sys.argv[4:5] == ['links']
    serve(ShortNames(os.path.abspath(backing), int(most), links), mountpoint)
