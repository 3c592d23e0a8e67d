#!/bin/sh
# Builds the RPMs from the source package as a distribution's build system does: the source RPM from the
# spec the source package holds, then, apart, the RPM, its debuginfo and its debugsource. rpmbuild works
# in BUILD_DIR/rpmbuild and writes the four packages to BUILD_DIR, so that two builds at once never share
# a folder and nothing is left in the user's home.
# packaging/rpmbuild.sh SOURCE_PACKAGE BUILD_DIR [RPMBUILD_OPTION...]
set -eu
umask 022  # the source RPM's two files then have the same modes for every builder
source_package=$1
build_dir=$2
shift 2
name=${source_package##*/}
cd "$build_dir"
rm -rf rpmbuild
mkdir -p rpmbuild/SOURCES
cp "$source_package" rpmbuild/SOURCES/
chmod 0644 "rpmbuild/SOURCES/$name"  # cpack made it under the builder's umask
tar xzOf "$source_package" "${name%.tar.gz}/packaging/program1.spec" >rpmbuild/program1.spec
# The source RPM records its spec as rpmbuild expands it, with rpmbuild's folders in it: they are named
# relative to BUILD_DIR here, so that it holds the same bytes whichever folder the build is in; and the
# builder's number of processors (the -jN of %{?_smp_mflags}) is left out of it, so that it holds the same
# bytes whatever machine builds it. The RPMs built from it use the builder's processors all the same.
rpmbuild -bs --define '_topdir rpmbuild' --define '_sourcedir rpmbuild/SOURCES' --define '_srcrpmdir .' \
  --define '_smp_mflags %{nil}' "$@" rpmbuild/program1.spec
# The others from the same spec and source package, which are what the source RPM holds (a rebuild of the
# source RPM would install it first, and Debian's rpm would then make a database in the user's home).
# Built apart from the source RPM, they record no folder of the build.
rpmbuild -bb --define "_topdir $PWD/rpmbuild" --define "_sourcedir $PWD/rpmbuild/SOURCES" \
  --define "_rpmdir $PWD" --define '_build_name_fmt %%{NAME}-%%{VERSION}-%%{RELEASE}.%%{ARCH}.rpm' \
  "$@" rpmbuild/program1.spec
rm -rf rpmbuild
