-- Client database of the shop client stand-in.
-- Plain tables only: the plug-ins insert partial rows and sometimes store '' in numeric columns,
-- so nothing beyond the keys is enforced. Views of the real client are plain tables here; tests fill them.
-- Every column the plug-ins look rows up by, join on or update by is indexed, as in a client database that
-- holds these tables, so a statement about one bill, order or goods record reads only its rows. The indexes
-- are plain ones: they let in every row the keys let in.

-- Client settings and master data

-- Service settings, one row per key.
CREATE TABLE IF NOT EXISTS G_Cfg_Sys (
    CfgKey   TEXT PRIMARY KEY,
    CfgValue TEXT
);

-- One row per installed plug-in.
CREATE TABLE IF NOT EXISTS G_Cfg_DodUve (
    DLLName       TEXT PRIMARY KEY,
    WarehouseList TEXT,
    bEnable       INTEGER
);

-- Client carriers.
CREATE TABLE IF NOT EXISTS G_Cfg_LogisticList (
    LogisticID INTEGER PRIMARY KEY,
    name       TEXT,
    LinkMan    TEXT,
    tel        TEXT,
    remark     TEXT
);

-- Client warehouses.
CREATE TABLE IF NOT EXISTS G_Cfg_WareHouseList (
    WarehouseID   INTEGER PRIMARY KEY,
    WarehouseName TEXT,
    bBlockUp      INTEGER,
    WarehouseType INTEGER
);

-- Shops.
CREATE TABLE IF NOT EXISTS G_Cfg_ShopList (
    ShopID   INTEGER PRIMARY KEY,
    ShopName TEXT,
    ShopType TEXT
);

-- Suppliers.
CREATE TABLE IF NOT EXISTS G_Cfg_ProviderList (
    ProviderID   INTEGER PRIMARY KEY,
    ProviderName TEXT,
    LinkMan      TEXT,
    Tel          TEXT,
    Email        TEXT,
    Province     TEXT,
    City         TEXT,
    town         TEXT,
    Adr          TEXT,
    Zip          TEXT,
    Fax          TEXT
);

-- Stock bills

-- Stock-in bills.
CREATE TABLE IF NOT EXISTS G_Stock_StockIN (
    StockINID   INTEGER PRIMARY KEY,
    BillID      TEXT,
    theCause    TEXT,
    bWmsPost    INTEGER,
    CurStatus   INTEGER,
    OperationID INTEGER,
    WareHouseID INTEGER,
    ProviderID  INTEGER,
    LogisticID  INTEGER,
    GoodsTotal  REAL,
    Remark      TEXT,
    regDate     TEXT
);

-- Stock-in lines; BillID is the owning bill's StockINID.
CREATE TABLE IF NOT EXISTS G_Stock_StockINDetail (
    BillID     INTEGER,
    RecID      INTEGER PRIMARY KEY,
    RecNo      INTEGER,
    GoodsID    INTEGER,
    SpecID     INTEGER,
    GoodsCount REAL,
    Price      REAL,
    Unit       TEXT
);
CREATE INDEX IF NOT EXISTS IX_G_Stock_StockINDetail_BillID ON G_Stock_StockINDetail (BillID);

-- Stock-out bills.
CREATE TABLE IF NOT EXISTS G_Stock_StockOut (
    StockOutID  INTEGER PRIMARY KEY,
    BillID      TEXT,
    theCause    TEXT,
    bWmsPost    INTEGER,
    CurStatus   INTEGER,
    OperationID INTEGER,
    WareHouseID INTEGER,
    sDate       TEXT,
    Remark      TEXT,
    GoodsTotal  REAL
);

-- Stock-out lines; BillID is the owning bill's StockOutID.
CREATE TABLE IF NOT EXISTS G_Stock_StockOutDetail (
    BillID     INTEGER,
    RecID      INTEGER PRIMARY KEY,
    GoodsID    INTEGER,
    SpecID     INTEGER,
    GoodsCount REAL,
    Price      REAL
);
CREATE INDEX IF NOT EXISTS IX_G_Stock_StockOutDetail_BillID ON G_Stock_StockOutDetail (BillID);

-- Transfer bills, reached through OperationID of the transfer stock bills.
CREATE TABLE IF NOT EXISTS G_Stock_StockDB (
    BillID       INTEGER PRIMARY KEY,
    OutRemark    TEXT,
    WareHouseOut INTEGER
);

-- Sales orders

-- Sales orders. LogisticID may hold '' (some writers store it so), hence no stricter typing.
CREATE TABLE IF NOT EXISTS G_Trade_TradeList (
    TradeID         INTEGER PRIMARY KEY,
    TradeNo         TEXT,
    tradeno2        TEXT,
    bWmsPost        INTEGER,
    ShopID          INTEGER,
    RegTime         TEXT,
    ChargeType      TEXT,
    GoodsTotal      REAL,
    Alltotal        REAL,
    FavourableTotal REAL,
    Remark          TEXT,
    CustomerRemark  TEXT,
    bInvoice        INTEGER,
    InvoiceTitle    TEXT,
    LogisticID      INTEGER,
    PostID          TEXT,
    WareHouseID     INTEGER,
    CustomerID      INTEGER,
    TradeNick       TEXT,
    SndTo           TEXT,
    Zip             TEXT,
    Tel             TEXT,
    Province        TEXT,
    City            TEXT,
    Town            TEXT,
    Adr             TEXT
);
CREATE INDEX IF NOT EXISTS IX_G_Trade_TradeList_TradeNo ON G_Trade_TradeList (TradeNo);

-- Sales-order lines.
CREATE TABLE IF NOT EXISTS G_Trade_GoodsList (
    TradeID      INTEGER,
    RecID        INTEGER PRIMARY KEY,
    RecNO        INTEGER,
    GoodsID      INTEGER,
    SpecID       INTEGER,
    SellCount    REAL,
    SellPrice    REAL,
    TradeGoodsNo TEXT
);
CREATE INDEX IF NOT EXISTS IX_G_Trade_GoodsList_TradeID ON G_Trade_GoodsList (TradeID);

-- Purchases and returns

-- Purchase orders.
CREATE TABLE IF NOT EXISTS G_Purchase_Order (
    OrderID INTEGER PRIMARY KEY,
    RcvDate TEXT
);

-- Purchase returns.
CREATE TABLE IF NOT EXISTS G_Purchase_Return (
    OrderID    INTEGER PRIMARY KEY,
    ProviderID INTEGER,
    LogisticID INTEGER
);

-- Sales returns.
CREATE TABLE IF NOT EXISTS G_SellBack_List (
    TradeID    INTEGER PRIMARY KEY,
    TradeID2   INTEGER,
    CustomerID INTEGER,
    TradeNick  TEXT,
    SndTo      TEXT,
    Tel        TEXT,
    Province   TEXT,
    City       TEXT,
    Town       TEXT,
    Adr        TEXT,
    zip        TEXT
);

-- SF

-- Client carrier to SF carrier code.
CREATE TABLE IF NOT EXISTS G_Wms_SF_LogisticInfo (
    LogisticID               INTEGER PRIMARY KEY,
    WMSlogisticsProviderCode TEXT
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_SF_LogisticInfo_WMSlogisticsProviderCode ON G_Wms_SF_LogisticInfo (WMSlogisticsProviderCode);

-- Client warehouse to SF warehouse code.
CREATE TABLE IF NOT EXISTS G_Wms_SF_WareHouseList (
    WarehouseID      INTEGER PRIMARY KEY,
    WMSWarehouseCode TEXT
);

-- Goods kept for SF, with their upload status.
CREATE TABLE IF NOT EXISTS G_Wms_SF_Bas_SKU (
    SKU            TEXT PRIMARY KEY,
    CustomerID     TEXT,
    Descr_C        TEXT,
    Descr_E        TEXT,
    GrossWeight    REAL,
    NetWeight      REAL,
    Tare           REAL,
    Cube           REAL,
    price          REAL,
    SKULength      REAL,
    SKUWidth       REAL,
    SKUHigh        REAL,
    Alternate_SKU1 TEXT,
    Alternate_SKU2 TEXT,
    Alternate_SKU4 TEXT,
    SKU_Group1     TEXT,
    SKU_Group2     TEXT,
    SKU_Group3     TEXT,
    SKU_Group4     TEXT,
    NOTES          TEXT,
    FreightClass   TEXT,
    ShelfLife      INTEGER,
    ACTIVE_FLAG    TEXT,
    GoodsID        INTEGER,
    SpecID         INTEGER,
    bGift          INTEGER,
    Status         INTEGER
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_SF_Bas_SKU_GoodsID_SpecID ON G_Wms_SF_Bas_SKU (GoodsID, SpecID);
CREATE INDEX IF NOT EXISTS IX_G_Wms_SF_Bas_SKU_Alternate_SKU1 ON G_Wms_SF_Bas_SKU (Alternate_SKU1);

-- Suppliers uploaded to SF.
CREATE TABLE IF NOT EXISTS G_Wms_SF_Bas_Customer (
    CustomerID     INTEGER,
    Customer_Type  TEXT,
    Active_Flag    TEXT,
    Descr_C        TEXT,
    Descr_E        TEXT,
    Address1       TEXT,
    City           TEXT,
    Province       TEXT,
    Zip            TEXT,
    Contact1       TEXT,
    Contact1_Tel1  TEXT,
    Contact1_Tel2  TEXT,
    Contact1_Email TEXT,
    Contact1_Fax   TEXT,
    Contact2       TEXT,
    Contact2_Tel1  TEXT,
    Contact2_Tel2  TEXT,
    Contact2_Email TEXT,
    Contact2_Fax   TEXT,
    PRIMARY KEY (CustomerID, Customer_Type)
);

-- HT

-- Client carrier to HT carrier code.
CREATE TABLE IF NOT EXISTS G_Wms_HT_LogisticInfo (
    LogisticID               INTEGER PRIMARY KEY,
    WMSlogisticsProviderCode TEXT
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_HT_LogisticInfo_WMSlogisticsProviderCode ON G_Wms_HT_LogisticInfo (WMSlogisticsProviderCode);

-- Goods uploaded to HT.
CREATE TABLE IF NOT EXISTS G_Wms_HT_GoodsInfo (
    customerCode TEXT,
    skuCode      TEXT,
    name         TEXT,
    englishName  TEXT,
    category     TEXT,
    barCode      TEXT,
    serialNo     TEXT,
    Property     TEXT,
    volume       REAL,
    length       REAL,
    width        REAL,
    height       REAL,
    weight       REAL,
    unit         TEXT,
    packageSpec  TEXT,
    unitPrice    REAL,
    lotCode      TEXT,
    packCode     TEXT,
    GoodsID      INTEGER,
    SpecID       INTEGER,
    PRIMARY KEY (customerCode, skuCode)
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_HT_GoodsInfo_GoodsID_SpecID ON G_Wms_HT_GoodsInfo (GoodsID, SpecID);
CREATE INDEX IF NOT EXISTS IX_G_Wms_HT_GoodsInfo_skuCode ON G_Wms_HT_GoodsInfo (skuCode);
CREATE INDEX IF NOT EXISTS IX_G_Wms_HT_GoodsInfo_barCode ON G_Wms_HT_GoodsInfo (barCode);

-- HT state of stock-in notices (pushed by HT).
CREATE TABLE IF NOT EXISTS G_Wms_HT_AsnOrder (
    asnCode   TEXT PRIMARY KEY,
    asnStatus TEXT,
    note      TEXT
);

-- Lines of the stock-in notices (pushed by HT).
CREATE TABLE IF NOT EXISTS G_Wms_HT_AsnOrderProducts (
    asnCode           TEXT,
    skuCode           TEXT,
    normalQuantity    REAL,
    defectiveQuantity REAL
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_HT_AsnOrderProducts_asnCode ON G_Wms_HT_AsnOrderProducts (asnCode);

-- HT state of sales-return notices (pushed by HT).
CREATE TABLE IF NOT EXISTS G_Wms_HT_RmaOrder (
    rmaCode   TEXT PRIMARY KEY,
    rmaStatus TEXT,
    note      TEXT
);

-- Lines of the sales-return notices (pushed by HT).
CREATE TABLE IF NOT EXISTS G_Wms_HT_RmaOrderProducts (
    rmaCode           TEXT,
    skuCode           TEXT,
    normalQuantity    REAL,
    defectiveQuantity REAL
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_HT_RmaOrderProducts_rmaCode ON G_Wms_HT_RmaOrderProducts (rmaCode);

-- HT state of sales orders and stock-outs (pushed by HT).
CREATE TABLE IF NOT EXISTS G_Wms_HT_SalesOrder (
    orderCode             TEXT PRIMARY KEY,
    orderStatus           TEXT,
    note                  TEXT,
    logisticsProviderCode TEXT,
    shippingOrderNo       TEXT
);

-- Lines of the sales orders and stock-outs (pushed by HT).
CREATE TABLE IF NOT EXISTS G_Wms_HT_SalesOrderProducts (
    orderCode         TEXT,
    skuCode           TEXT,
    normalQuantity    REAL,
    defectiveQuantity REAL
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_HT_SalesOrderProducts_orderCode ON G_Wms_HT_SalesOrderProducts (orderCode);

-- EMS

-- Client carrier to EMS carrier code.
CREATE TABLE IF NOT EXISTS G_Wms_EMS_LogisticInfo (
    LogisticID               INTEGER PRIMARY KEY,
    WMSlogisticsProviderCode TEXT
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_EMS_LogisticInfo_WMSlogisticsProviderCode ON G_Wms_EMS_LogisticInfo (WMSlogisticsProviderCode);

-- Client warehouse to EMS warehouse code.
CREATE TABLE IF NOT EXISTS G_Wms_EMS_WareHouseList (
    WarehouseID      INTEGER PRIMARY KEY,
    WMSWarehouseCode TEXT
);

-- EMS order type codes.
CREATE TABLE IF NOT EXISTS G_Wms_EMS_OrderType (
    order_type      TEXT,
    order_type_name TEXT,
    order_type_code TEXT,
    PRIMARY KEY (order_type, order_type_name)
);

-- Receipt confirmations (pushed by EMS); a row means the bill was received.
CREATE TABLE IF NOT EXISTS G_Wms_EMS_StockInConfirm (
    asn_id TEXT PRIMARY KEY
);

-- Confirmed receipt lines (pushed by EMS).
CREATE TABLE IF NOT EXISTS G_Wms_EMS_StockInConfirm_Detail (
    asn_id     TEXT,
    sku_code   TEXT,
    count      REAL,
    junk_count REAL
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_EMS_StockInConfirm_Detail_asn_id ON G_Wms_EMS_StockInConfirm_Detail (asn_id);

-- Stock-out confirmations (pushed by EMS).
CREATE TABLE IF NOT EXISTS G_Wms_EMS_StockOutConfirm (
    order_id     TEXT,
    consign_time TEXT,
    remark       TEXT
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_EMS_StockOutConfirm_order_id ON G_Wms_EMS_StockOutConfirm (order_id);

-- Confirmed stock-out lines (pushed by EMS).
CREATE TABLE IF NOT EXISTS G_Wms_EMS_StockOutConfirm_Detail (
    order_id   TEXT,
    sku_code   TEXT,
    count      REAL,
    junk_count REAL
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_EMS_StockOutConfirm_Detail_order_id ON G_Wms_EMS_StockOutConfirm_Detail (order_id);

-- Order status steps, one row per step (pushed by EMS).
CREATE TABLE IF NOT EXISTS G_Wms_EMS_OrderConfirm (
    order_id           TEXT,
    status             TEXT,
    operate_time       TEXT,
    remark             TEXT,
    LogisticProviderId TEXT
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_EMS_OrderConfirm_order_id_operate_time ON G_Wms_EMS_OrderConfirm (order_id, operate_time);

-- Parcels of an order (pushed by EMS).
CREATE TABLE IF NOT EXISTS G_Wms_EMS_OrderConfirm_Package (
    order_id TEXT,
    mailno   TEXT,
    length   REAL,
    width    REAL,
    height   REAL,
    weight   REAL,
    remark   TEXT
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_EMS_OrderConfirm_Package_order_id ON G_Wms_EMS_OrderConfirm_Package (order_id);

-- Goods of an order (pushed by EMS).
CREATE TABLE IF NOT EXISTS G_Wms_EMS_OrderConfirm_Detail (
    order_id TEXT,
    sku_code TEXT,
    count    REAL
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_EMS_OrderConfirm_Detail_order_id ON G_Wms_EMS_OrderConfirm_Detail (order_id);

-- TTX

-- Client carrier to TTX carrier code.
CREATE TABLE IF NOT EXISTS G_Wms_TTX_LogisticInfo (
    LogisticID               INTEGER PRIMARY KEY,
    WMSlogisticsProviderCode TEXT
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_TTX_LogisticInfo_WMSlogisticsProviderCode ON G_Wms_TTX_LogisticInfo (WMSlogisticsProviderCode);

-- Client warehouse to TTX warehouse code; several warehouses may share a code.
CREATE TABLE IF NOT EXISTS G_Wms_TTX_WareHouseList (
    WarehouseID      INTEGER PRIMARY KEY,
    WMSWarehouseCode TEXT
);

-- Goods uploaded to TTX; WareHouseID here is the TTX warehouse code.
CREATE TABLE IF NOT EXISTS G_Wms_TTX_GoodsInfo (
    CompanyID   TEXT,
    WareHouseID TEXT,
    ItemCode    TEXT,
    ItemName    TEXT,
    BarCode     TEXT,
    Brand       TEXT,
    GoodSpec    TEXT,
    Color       TEXT,
    Length      REAL,
    Width       REAL,
    Height      REAL,
    Weight      REAL,
    Unit        TEXT,
    Sprice      REAL,
    ControlId   TEXT,
    GoodsID     INTEGER,
    SpecID      INTEGER,
    bFit        INTEGER,
    PRIMARY KEY (CompanyID, WareHouseID, BarCode)
);
CREATE INDEX IF NOT EXISTS IX_G_Wms_TTX_GoodsInfo_GoodsID_SpecID ON G_Wms_TTX_GoodsInfo (GoodsID, SpecID);

-- Receipts stored by the stock-in check; every check adds rows.
CREATE TABLE IF NOT EXISTS G_Wms_TTX_StockInConfirm (
    CompanyID   TEXT,
    WareHouseID TEXT,
    StockInId   TEXT,
    StockInType TEXT,
    OperateDate TEXT
);

-- Lines of the stored receipts.
CREATE TABLE IF NOT EXISTS G_Wms_TTX_StockInConfirm_Detail (
    CompanyID   TEXT,
    WareHouseID TEXT,
    StockInId   TEXT,
    ItemCode    TEXT,
    ItemName    TEXT,
    ItemCount   REAL,
    ItemStatus  INTEGER
);

-- Shipments stored by delivery and the stock-out check; every call adds rows.
CREATE TABLE IF NOT EXISTS G_Wms_TTX_OrderConfirm (
    CompanyID      TEXT,
    WareHouseID    TEXT,
    OrderId        TEXT,
    CarrierID      TEXT,
    TrackingNumber TEXT,
    OperateDate    TEXT
);

-- Lines of the stored shipments.
CREATE TABLE IF NOT EXISTS G_Wms_TTX_OrderConfirm_Detail (
    CompanyID   TEXT,
    WareHouseID TEXT,
    OrderId     TEXT,
    ItemCode    TEXT,
    ItemName    TEXT,
    ItemCount   REAL,
    ItemStatus  INTEGER
);

-- Goods catalogue views, kept as plain tables: one row per goods variant and barcode.

-- Client goods by barcode for the SF goods dialog.
CREATE TABLE IF NOT EXISTS V_WMS_SFGoodsBarCode (
    BarCode      TEXT UNIQUE,
    GoodsID      INTEGER,
    SpecID       INTEGER,
    GoodsName    TEXT,
    GoodsName2   TEXT,
    ClassName    TEXT,
    Unit         TEXT,
    Brand        TEXT,
    SpecName     TEXT,
    Weight       REAL,
    Price_Detail REAL,
    GoodsLen     REAL,
    GoodsWidth   REAL,
    GoodsHeight  REAL,
    Volume       REAL,
    bGift        INTEGER
);

-- Client goods by barcode for the HT goods dialog.
CREATE TABLE IF NOT EXISTS V_WMS_HTGoodsBarCode (
    BarCode      TEXT UNIQUE,
    GoodsID      INTEGER,
    SpecID       INTEGER,
    GoodsName    TEXT,
    GoodsName2   TEXT,
    ClassName    TEXT,
    Unit         TEXT,
    Weight       REAL,
    Price_Detail REAL,
    GoodsLen     REAL,
    GoodsWidth   REAL,
    GoodsHeight  REAL,
    Volume       REAL
);

-- Client goods with their EMS goods code.
CREATE TABLE IF NOT EXISTS V_WMS_EMSGoodsBarCode (
    GoodsID   INTEGER,
    SpecID    INTEGER,
    sku_code  TEXT,
    GoodsName TEXT,
    barcode   TEXT,
    UNIQUE (GoodsID, SpecID)
);
CREATE INDEX IF NOT EXISTS IX_V_WMS_EMSGoodsBarCode_sku_code ON V_WMS_EMSGoodsBarCode (sku_code);

-- Client goods by barcode for TTX.
CREATE TABLE IF NOT EXISTS V_WMS_EMS_TTX_GoodsBarCode (
    GoodsID      INTEGER,
    SpecID       INTEGER,
    GoodsNo      TEXT,
    BarCode      TEXT UNIQUE,
    GoodsName    TEXT,
    SpecName     TEXT,
    SpecName1    TEXT,
    Brand        TEXT,
    Unit         TEXT,
    Price_Detail REAL,
    Weight       REAL,
    GoodsLen     REAL,
    GoodsWidth   REAL,
    GoodsHeight  REAL,
    UNIQUE (GoodsID, SpecID)
);
