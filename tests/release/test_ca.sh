# A certificate authority made at test time for signing tests; sourced.
# make_test_ca DIR writes into DIR (which it makes):
#   ca.crt                the CA's certificate (and ca.key)
#   codesign.crt, codesign.key
#                         a code-signing certificate from it, with the CA's
#                         after it (the chain a signature carries)
#   tsa.crt, tsa.key, tsa.cnf
#                         a time-stamping certificate, and the settings of
#                         openssl ts -reply that use it
# start_timestamp_server DIR: an RFC 3161 time-stamp server on 127.0.0.1
#   (timestamp_server.py); sets timestamp_url and timestamp_pid. The caller
#   ends it (kill "$timestamp_pid").
# Needs: openssl, python3.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/wait.sh"
make_test_ca() {
  local dir=$1 subject_base="/O=decay-calc tests"
  mkdir -p "$dir"
  # Ten years, so that a build with its clock moved on (faketime) still finds
  # the certificates valid.
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$dir/ca.key" -out "$dir/ca.crt" \
    -days 3650 -subj "$subject_base/CN=Test CA" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
    2>/dev/null
  local kind usage
  for kind in codesign tsa; do
    case $kind in
      codesign) usage=codeSigning ;;
      tsa) usage=critical,timeStamping ;;
    esac
    openssl req -newkey rsa:2048 -nodes -keyout "$dir/$kind.key" -out "$dir/$kind.csr" \
      -subj "$subject_base/CN=Test $kind" 2>/dev/null
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n' \
      "$usage" >"$dir/$kind.ext"
    openssl x509 -req -in "$dir/$kind.csr" -CA "$dir/ca.crt" -CAkey "$dir/ca.key" \
      -CAcreateserial -days 3650 -extfile "$dir/$kind.ext" -out "$dir/$kind.only.crt" 2>/dev/null
    cat "$dir/$kind.only.crt" "$dir/ca.crt" >"$dir/$kind.crt"
  done
  cat >"$dir/tsa.cnf" <<CONF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
dir = $dir
serial = $dir/tsa.serial
crypto_device = builtin
signer_cert = $dir/tsa.only.crt
certs = $dir/ca.crt
signer_key = $dir/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
CONF
  echo 01 >"$dir/tsa.serial"
}

start_timestamp_server() {
  local dir=$1
  rm -f "$dir/timestamp.address"
  python3 "$(dirname "${BASH_SOURCE[0]}")/timestamp_server.py" "$dir" "$dir/timestamp.address" &
  timestamp_pid=$!
  # Until it listens, or has ended.
  wait_until 10 timestamp_server_up_or_ended "$dir" || true
  [ -s "$dir/timestamp.address" ] ||
    { echo "the time-stamp server did not start within 10 s" >&2; return 1; }
  timestamp_url=$(cat "$dir/timestamp.address")
}
timestamp_server_up_or_ended() { [ -s "$1/timestamp.address" ] || ! kill -0 "$timestamp_pid" 2>/dev/null; }
