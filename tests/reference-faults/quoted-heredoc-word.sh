cat <<"EOF"
if true; then x; fi
EOF
