#!/bin/sh
# Copies the site's pages to a dated folder; '#' inside a word is text.
set -eu
target="${BACKUP_DIR:-/var/backups}/site-$(date +%Y%m%d)"
count=0
for page in *.html; do
  if [ -f "$page" ]; then
    cp -- "$page" "$target/" && count=$((count + 1))
  fi
done
echo "copied $count pages to $target" # a#b and ${#target} are no comments
cat <<-'EOF' > "$target/README"
	These pages were copied by backup.sh; $target is not expanded here.
	EOF
printf '%s\n' $'tab:\there' 'it'\''s done'
