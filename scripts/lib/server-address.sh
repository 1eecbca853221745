# Sourced by scripts/server and scripts/play: sets SERVER_HOST and SERVER_PORT from the
# action address of the development settings (http://HOST:PORT).
dino_server_address() {
  local settings=settings/development.json url
  url=$(sed -n 's/^[[:space:]]*"action_url":[[:space:]]*"\([^"]*\)".*/\1/p' "$settings" | head -n 1)
  SERVER_PORT=$(printf '%s\n' "$url" | sed -n 's#^http://[^/:]*:\([0-9][0-9]*\).*#\1#p')
  SERVER_HOST=$(printf '%s\n' "$url" | sed -n 's#^http://\([^/:]*\).*#\1#p')
  if [ -z "$SERVER_PORT" ] || [ -z "$SERVER_HOST" ]; then
    echo "no http://HOST:PORT action_url in $settings" >&2
    return 1
  fi
}
