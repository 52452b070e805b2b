#!/usr/bin/env bash
# The demo: builds, starts the fake SF, HT, EMS and TTX warehouse services on loopback, creates a sample
# client database in demo/ and runs bills through the real plug-ins with wmshost, as a user of the client would.
# Exits 0 only when every step gave the answer expected of it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build.sh

bin=build/bin
db=demo/shop.db

# The fake services run as a co-process and serve until a signal: this script sends it when it ends, also
# by Ctrl-C, SIGTERM or a hang-up.
fakes_pid=""
stop_fakes() {
    if [ -n "$fakes_pid" ]; then
        kill "$fakes_pid" 2>/dev/null || true
        wait "$fakes_pid" 2>/dev/null || true
    fi
}
trap stop_fakes EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

echo
echo "== Creating the sample client database $db"
mkdir -p demo
rm -rf "$db" demo/WMSLog
# Qt wants a private runtime folder; a root shell without a login session has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$PWD/demo/.runtime"
    install -d -m 0700 "$XDG_RUNTIME_DIR"
fi
"$bin/wmshost" --create --db "$db"
sqlite3 "$db" <scripts/demo-data.sql
# The debug switch of the plug-ins: the log then holds every document sent and received.
printf '[Default]\r\nIsDebug=1\r\n' | tee demo/WmsLinkSF.ini demo/WmsLinkHT.ini demo/WmsLinkEMS.ini >demo/WmsLinkTTX.ini

echo
echo "== Starting the fake SF, HT, EMS and TTX warehouse services (they write their addresses into $db)"
coproc FAKES { exec "$bin/wms_fakes" --db "$db"; }
fakes_pid=$FAKES_PID # set by coproc
read -r -t 10 -u "${FAKES[0]}" sf_name sf_url || true
read -r -t 10 -u "${FAKES[0]}" ht_name ht_url || true
read -r -t 10 -u "${FAKES[0]}" ems_name ems_url || true
read -r -t 10 -u "${FAKES[0]}" ttx_name ttx_url || true
if [ "${sf_name:-}" != SF ] || [ "${ht_name:-}" != HT ] || [ "${ems_name:-}" != EMS ] || [ "${ttx_name:-}" != TTX ]; then
    echo "demo: the fake services did not start" >&2
    exit 1
fi
echo "SF service: $sf_url"
echo "HT service: $ht_url"
echo "EMS service: $ems_url"
echo "TTX service: $ttx_url"
echo "bills: SF sales order 1, stock-in bill 1, stock-out bill 1; HT sales order 2, stock-in bill 2"
echo "       EMS sales order 3, stock-in bill 3"
echo "       TTX sales order 40, stock-in bill 40, stock-out bill 41"

failures=()
out=""

# step HEADING PLUGIN OPERATION ARG: runs one operation and prints what the user sees.
step() {
    current="$1"
    echo
    echo "== $1"
    echo "\$ $bin/wmshost --db $db --dir demo ${*:2}"
    if ! out=$("$bin/wmshost" --db "$db" --dir demo "${@:2}"); then
        failures+=("$current: wmshost failed")
    fi
    [ -z "$out" ] || printf '%s\n' "$out"
}

# expect TEXT: the last step printed TEXT.
expect() {
    grep -qF -- "$1" <<<"$out" || failures+=("$current: expected \"$1\"")
}

# shipment TRADEID: the order's carrier and waybill number, as the client's order list shows them.
shipment() {
    sqlite3 -separator ' / ' "$db" \
        "select TradeNo, 'carrier ' || LogisticID, 'waybill ' || coalesce(nullif(PostID, ''), '(none)') \
         from G_Trade_TradeList where TradeID=$1"
}

step "SF: submit sales order 1" WmsLinkSF SubmitTrade 1
expect "result: true"
step "SF: submit sales order 1 again (refused: already submitted)" WmsLinkSF SubmitTrade 1
expect "已提交到WMS系统,不能重复提交。"
expect "result: false"
echo "order before the status query: $(shipment 1)"
step "SF: query the status of sales order 1 (carrier and waybill come back)" WmsLinkSF QueryTradeStatus 1
after=$(shipment 1)
echo "order after the status query:  $after"
grep -qF "waybill SF" <<<"$after" || failures+=("$current: no waybill written to the order")
step "SF: track sales order 1" WmsLinkSF TrackTradeStatus 1
expect "dialog: 订单状态跟踪"
expect "正在派送途中"
step "SF: cancel sales order 1" WmsLinkSF CancelTrade 1
expect "取消成功"
expect "result: true"

step "SF: submit stock-in bill 1 (purchase receipt)" WmsLinkSF SubmitStockIn 1
expect "result: true"
step "SF: query the status of stock-in bill 1" WmsLinkSF QueryStockInStatus 1
expect "dialog: 采购入库查询"
expect "已收货"
step "SF: audit check of stock-in bill 1 (received at the warehouse)" WmsLinkSF CheckStockInAudit 1
expect "result: true"
step "SF: cancel stock-in bill 1" WmsLinkSF CancelStockIn 1
expect "result: true"

step "SF: submit stock-out bill 1 (purchase return)" WmsLinkSF SubmitStockOut 1
expect "result: true"
step "SF: query the status of stock-out bill 1" WmsLinkSF QueryStockOutStatus 1
expect "dialog: 采购退货查询"
expect "已出库"
step "SF: cancel stock-out bill 1" WmsLinkSF CancelStockOut 1
expect "result: true"

step "HT: submit sales order 2" WmsLinkHT SubmitTrade 2
expect "result: true"
step "HT: cancel sales order 2" WmsLinkHT CancelTrade 2
expect "result: true"

step "HT: submit stock-in bill 2 (purchase receipt)" WmsLinkHT SubmitStockIn 2
expect "result: true"
step "HT: query the state of stock-in bill 2 before HT has pushed any" WmsLinkHT QueryStockInStatus 2
expect "没有推送给Zembrin补/退货单状态信息记录"
echo
echo "== HT pushes the receipt of stock-in bill 2 into the client's tables"
sqlite3 "$db" <<'SQL'
insert into G_Wms_HT_AsnOrder(asnCode, asnStatus, note) values ('RK20260311002', 'FULFILLED', '已按单收货');
insert into G_Wms_HT_AsnOrderProducts(asnCode, skuCode, normalQuantity, defectiveQuantity) values
    ('RK20260311002', '6901234560011', 10, 0),
    ('RK20260311002', '6901234560028', 32, 1);
SQL
sqlite3 -header -column "$db" "select * from G_Wms_HT_AsnOrder"
step "HT: query the state of stock-in bill 2" WmsLinkHT QueryStockInStatus 2
expect "dialog: 采购入库查询"
expect "已收货"
expect "绿茶罐装"
step "HT: audit check of stock-in bill 2 (the client books the receipt)" WmsLinkHT CheckStockInAudit 2
expect "host command: Fun(WMSStockInCancel,2,wmshost)"
expect "result: true"
step "HT: audit check of stock-in bill 2 when the client refuses the booking" \
    --host-reply "WMSStockInCancel=入库单已审核" WmsLinkHT CheckStockInAudit 2
expect "入库单已审核"
expect "result: false"

step "HT: the settings window as the client opens it (printed page by page)" WmsLinkHT ShowSettings
expect "选择仓库： [厦门百世仓]"
expect "4 | 顺丰速运 | SFEXPRESS"
expect "总记录：2条"
expect "host command: Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode,"

step "EMS: submit sales order 3 (cash on delivery)" WmsLinkEMS SubmitTrade 3
expect "result: true"
step "EMS: submit sales order 3 again (refused: already submitted)" WmsLinkEMS SubmitTrade 3
expect "已提交到WMS系统,不能重复提交。"
expect "result: false"
step "EMS: cancel sales order 3" WmsLinkEMS CancelTrade 3
expect "result: true"
step "EMS: submit stock-in bill 3 (purchase receipt)" WmsLinkEMS SubmitStockIn 3
expect "result: true"
step "EMS: cancel stock-in bill 3" WmsLinkEMS CancelStockIn 3
expect "result: true"
# The EMS service pushes its receipt confirmation into the client's tables, as it would after receiving.
sqlite3 "$db" "insert into G_Wms_EMS_StockInConfirm(asn_id) values ('RK20260301003');
    insert into G_Wms_EMS_StockInConfirm_Detail(asn_id, sku_code, count, junk_count) values
    ('RK20260301003', 'EMS1002', 30, 0), ('RK20260301003', 'EMS1001', 4, 1);"
step "EMS: query the status of stock-in bill 3 (the pushed receipt confirmation)" WmsLinkEMS QueryStockInStatus 3
expect "dialog: 采购入库查询"
expect "已收货"
step "EMS: audit check of stock-in bill 3 (received at the warehouse)" WmsLinkEMS CheckStockInAudit 3
expect "result: true"

step "TTX: submit sales order 40" WmsLinkTTX SubmitTrade 40
expect "result: true"
step "TTX: submit sales order 40 again (refused: already submitted)" WmsLinkTTX SubmitTrade 40
expect "已提交到WMS系统,不能重复提交。"
expect "result: false"
echo "order before the status query: $(shipment 40)"
step "TTX: query the status of sales order 40 (carrier and waybill come back)" WmsLinkTTX QueryTradeStatus 40
after=$(shipment 40)
echo "order after the status query:  $after"
grep -qF "waybill TTX" <<<"$after" || failures+=("$current: no waybill written to the order")
step "TTX: delivery check of sales order 40" WmsLinkTTX DeliverTrade 40
expect "result: true"
step "TTX: track sales order 40" WmsLinkTTX TrackTradeStatus 40
expect "dialog: 销售出库查询"
expect "已出库"
step "TTX: cancel sales order 40" WmsLinkTTX CancelTrade 40
expect "result: true"

step "TTX: submit stock-in bill 40 (transfer receipt)" WmsLinkTTX SubmitStockIn 40
expect "result: true"
step "TTX: query the receipt of stock-in bill 40" WmsLinkTTX QueryStockInStatus 40
expect "dialog: 调拨入库查询"
expect "已收货"
step "TTX: audit check of stock-in bill 40 (received at the warehouse)" WmsLinkTTX CheckStockInAudit 40
expect "result: true"
step "TTX: cancel stock-in bill 40" WmsLinkTTX CancelStockIn 40
expect "result: true"

step "TTX: submit stock-out bill 41 (transfer out)" WmsLinkTTX SubmitStockOut 41
expect "result: true"
step "TTX: query the shipment of stock-out bill 41" WmsLinkTTX QueryStockOutStatus 41
expect "dialog: 调拨出库查询"
expect "已出库"
step "TTX: audit check of stock-out bill 41 (shipped)" WmsLinkTTX CheckStockOutAudit 41
expect "result: true"
step "TTX: cancel stock-out bill 41" WmsLinkTTX CancelStockOut 41
expect "result: true"

echo
echo "== Debug log, in the client's code page (the \"返回信息\" lines keep the replies as received, in UTF-8)"
echo "read it with: python3 scripts/read-log.py FILE"
find demo/WMSLog -type f | sort

stop_fakes
fakes_pid=""

echo
if [ ${#failures[@]} -ne 0 ]; then
    echo "demo FAILED: ${#failures[@]} check(s) did not hold:" >&2
    printf '  %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "demo: every step went as expected"
echo
echo "To keep trying by hand (README.md, \"Trying it by hand\"), bring the services back for $db in a second"
echo "terminal; they point its settings at their new ports and serve until Ctrl-C:"
echo
echo "    $bin/wms_fakes --db $db"
