# Sourced by anything that waits for a local server (scripts/server --wait): true once OUR
# server answers at http://HOST:PORT, that is a version check comes back in the game's reply
# envelope, not merely once some program holds the port.
dino_server_answers() {
  local address=$1 reply
  # The game's own version check, every field filled in, so the server logs it "verchk TRUE".
  reply=$(curl -s --max-time 2 --data-urlencode \
    'myObject={"info":{"gid":"kz","flag":"verchk","pub":"KUV","platform":"android"},"value":{"adid":"","lang":"en","country":"US","ver":1}}' \
    "$address/manager/game_action_v1.1.php" 2>/dev/null) || return 1
  case "$reply" in
    *'"info"'*'"errcode"'*) return 0 ;;
    *) return 1 ;;
  esac
}
