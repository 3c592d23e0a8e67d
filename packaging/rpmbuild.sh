#!/bin/sh
# Builds the RPMs from the source package as a packager does, with rpmbuild -ta in rpmbuild's own folder
# (%{_topdir}, ~/rpmbuild unless the user's macros say otherwise), and puts the source RPM, the RPM, its
# debuginfo and its debugsource in OUTPUT_DIR. The source RPM records the spec as rpmbuild expands it, with
# the folders it builds in; building in rpmbuild's folder, not beside the clone, keeps those the same for
# two clones. Under umask 022, so that the source RPM's two files have the same modes for every builder.
# packaging/rpmbuild.sh SOURCE_PACKAGE OUTPUT_DIR [RPMBUILD_OPTION...]
set -eu
umask 022
source_package=$1
output_dir=$2
shift 2
sources=$(rpm --eval '%{_sourcedir}')
mkdir -p "$sources"
copy="$sources/${source_package##*/}"
cp "$source_package" "$copy"
chmod 0644 "$copy"  # cpack made it under the builder's umask
trap 'rm -f "$copy"' EXIT
rpmbuild -ta --define "_rpmdir $output_dir" --define "_srcrpmdir $output_dir" \
  --define '_build_name_fmt %%{NAME}-%%{VERSION}-%%{RELEASE}.%%{ARCH}.rpm' "$@" "$copy"
