-- The demo's sample client: one shop, one warehouse, one carrier, three goods kept at both warehouse
-- providers, an SF sales order, an SF stock-in bill with its purchase order, an SF stock-out bill (a
-- purchase return), an HT sales order and stock-in bill, and an EMS and a TTX sales order and stock-in bill;
-- for each goods dialog (SF, HT, TTX) a barcode of the client's goods view not yet registered with the provider.
-- The service addresses (WMSSFURL, WMSHTURL, WMSEMSURL, TTXWMSURL) are those of the fake services, which
-- write them (wms_fakes --db).

-- Settings of the SF plug-in.
insert into G_Cfg_Sys(CfgKey, CfgValue) values
    ('WMSSFUSERNAME', '顺丰仓'),
    ('WMSSFPASSWORD', 'demo-pass'),
    ('WMSSFWAREHOUSEID', 'SZ01'),
    ('WMSSFCUSTOMERID', 'KH01'),
    ('WMSSFCUSTID', 'ZEMBRIN');

-- Settings of the HT plug-in; the partner key is the one the fake HT service knows.
insert into G_Cfg_Sys(CfgKey, CfgValue) values
    ('WMSHTPartnerId', 'P-DEMO'),
    ('WMSHTPartnerKey', 'DEMO-HT-KEY'),
    ('WMSHTWAREHOUSEID', 'EC_XM_WH'),
    ('WMSHTCUSTOMERID', 'ZEMBRIN01');

-- Master data.
insert into G_Cfg_ShopList(ShopID, ShopName, ShopType) values (7, '旗舰店', '天猫商城');
insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp, WarehouseType) values (3, '深圳仓', 0, 0);
insert into G_Cfg_LogisticList(LogisticID, name, LinkMan, tel, remark) values (4, '顺丰速运', '王五', '95338', 'SF');
insert into G_Cfg_ProviderList(ProviderID, ProviderName, LinkMan, Tel, Province, City, Adr, Zip) values
    (301, '华南茶业', '李四', '0755-26001234', '广东', '深圳', '南山区科技园1号', '518000');

-- SF mappings: warehouse 3 is SF's SZ01, carrier 4 is SF's "SF"; the goods and the supplier as uploaded.
insert into G_Wms_SF_WareHouseList(WarehouseID, WMSWarehouseCode) values (3, 'SZ01');
insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values (4, 'SF');
insert into G_Wms_SF_Bas_SKU(SKU, CustomerID, Descr_C, GoodsID, SpecID, Alternate_SKU1, ACTIVE_FLAG, Status) values
    ('1001', 'ZEMBRIN', '红茶礼盒', 11, 0, '6901234560011', 'Y', 1),
    ('1002', 'ZEMBRIN', '绿茶罐装', 12, 0, '6901234560028', 'Y', 1),
    ('1003', 'ZEMBRIN', '白瓷茶杯', 13, 0, '6901234560035', 'Y', 1);
insert into G_Wms_SF_Bas_Customer(CustomerID, Customer_Type, Active_Flag, Descr_C, Address1, City, Province,
    Zip, Contact1, Contact1_Tel1, Contact1_Tel2) values
    (301, 'VE', 'Y', '华南茶业', '南山区科技园1号', '深圳', '广东', '518000', '李四', '0755-26001234',
     '13900000001');

-- HT mappings: carrier 4 is HT's SFEXPRESS; the goods as uploaded, known to HT by their barcode.
insert into G_Wms_HT_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values (4, 'SFEXPRESS');
insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode, GoodsID, SpecID) values
    ('ZEMBRIN01', '6901234560011', '红茶礼盒', '6901234560011', 11, 0),
    ('ZEMBRIN01', '6901234560028', '绿茶罐装', '6901234560028', 12, 0);

-- SF sales order 1, cash on delivery, two lines.
insert into G_Trade_TradeList(TradeID, TradeNo, bWmsPost, ShopID, RegTime, ChargeType, GoodsTotal, Alltotal,
    FavourableTotal, CustomerRemark, LogisticID, PostID, WareHouseID, CustomerID, TradeNick, SndTo, Zip, Tel,
    Province, City, Town, Adr) values
    (1, 'SO20260305001', 0, 7, '2026-03-05 14:07:09', '货到付款', 356, 346, 10, '请尽快发货', 4, '', 3, 55,
     'tea_lover', '张三', '361000', '13812345678', '福建省', '厦门市', '思明区', '软件园二期观日路1号');
insert into G_Trade_GoodsList(TradeID, RecID, RecNO, GoodsID, SpecID, SellCount, SellPrice, TradeGoodsNo) values
    (1, 1, 1, 11, 0, 2, 128, 'G11'),
    (1, 2, 2, 13, 0, 4, 25, 'G13');

-- HT sales order 2, paid online, two lines.
insert into G_Trade_TradeList(TradeID, TradeNo, bWmsPost, ShopID, RegTime, ChargeType, GoodsTotal, Alltotal,
    FavourableTotal, Remark, bInvoice, InvoiceTitle, LogisticID, PostID, WareHouseID, SndTo, Zip, Tel, Province,
    City, Town, Adr) values
    (2, 'SO20260305002', 0, 7, '2026-03-05 15:30:00', '在线支付', 188, 178.5, 9.5, '周末送货', 1, '厦门某公司', 4,
     '', 3, '赵六', '361000', '0592-5551234 13912345678', '福建省', '厦门市', '湖里区', '金山路88号');
insert into G_Trade_GoodsList(TradeID, RecID, RecNO, GoodsID, SpecID, SellCount, SellPrice, TradeGoodsNo) values
    (2, 3, 1, 11, 0, 1, 128, 'G11'),
    (2, 4, 2, 12, 0, 2, 30, 'G12');

-- SF stock-in bill 1: a purchase receipt of purchase order 900 from supplier 301.
insert into G_Purchase_Order(OrderID, RcvDate) values (900, '2026-03-10 10:00:00');
insert into G_Stock_StockIN(StockINID, BillID, theCause, bWmsPost, CurStatus, OperationID, WareHouseID, ProviderID,
    LogisticID, GoodsTotal, Remark, regDate) values
    (1, 'RK20260301001', '采购入库', 0, 0, 900, 3, 301, 4, 3000, '春茶到货', '2026-03-01 09:30:00');
insert into G_Stock_StockINDetail(BillID, RecID, RecNo, GoodsID, SpecID, GoodsCount, Price) values
    (1, 1, 1, 11, 0, 20, 60),
    (1, 2, 2, 12, 0, 50, 36);

-- SF stock-out bill 1: goods 13 go back to supplier 301 (purchase return 700, carrier 4).
insert into G_Purchase_Return(OrderID, ProviderID, LogisticID) values (700, 301, 4);
insert into G_Stock_StockOut(StockOutID, BillID, theCause, bWmsPost, CurStatus, OperationID, WareHouseID, sDate,
    Remark, GoodsTotal) values
    (1, 'CK20260302001', '采购退货', 0, 0, 700, 3, '2026-03-02 11:00:00', '茶杯有裂纹，退回供应商', 120);
insert into G_Stock_StockOutDetail(BillID, RecID, GoodsID, SpecID, GoodsCount, Price) values
    (1, 1, 13, 0, 10, 12);

-- EMS: settings (the key value is the one the fake EMS service knows), warehouse 5 and carrier 4 mapped, the
-- goods with their EMS codes, the order types the client keeps.
insert into G_Cfg_Sys(CfgKey, CfgValue) values
    ('WMSEMSAppKey', 'EMS-DEMO-APP'),
    ('WMSEMSkeyValue', 'DEMO-EMS-KEY'),
    ('WMSEMSOwnerCode', 'ZEMBRIN-EMS');
insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp, WarehouseType) values (5, '厦门EMS仓', 0, 0);
insert into G_Wms_EMS_WareHouseList(WarehouseID, WMSWarehouseCode) values (5, 'EMS-XM01');
insert into G_Wms_EMS_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values (4, 'SF');
insert into V_WMS_EMSGoodsBarCode(GoodsID, SpecID, sku_code, GoodsName, barcode) values
    (11, 0, 'EMS1001', '红茶礼盒', '6901234560011'),
    (12, 0, 'EMS1002', '绿茶罐装', '6901234560028');
insert into G_Wms_EMS_OrderType(order_type, order_type_name, order_type_code) values
    ('1', '采购入库', 'CGRK'), ('1', '退货入库', 'THRK'), ('1', '其它入库', 'QTRK'),
    ('2', 'B2C', 'B2C'), ('3', '退供应商出库', 'CGTH'), ('3', '其它出库', 'QTCK');

-- EMS sales order 3 and stock-in bill 3 (a purchase receipt of purchase order 902 from supplier 301).
insert into G_Trade_TradeList(TradeID, TradeNo, bWmsPost, ShopID, RegTime, ChargeType, GoodsTotal, Alltotal,
    FavourableTotal, CustomerRemark, LogisticID, PostID, WareHouseID, CustomerID, TradeNick, SndTo, Zip, Tel,
    Province, City, Town, Adr) values
    (3, 'SO20260305003', 0, 7, '2026-03-05 16:00:00', '货到付款', 158, 158, 0, '下午送货', 4, '', 5, 56,
     'tea_fan', '孙七', '361000', '13712345678', '福建省', '厦门市', '集美区', '杏林湾路1号');
insert into G_Trade_GoodsList(TradeID, RecID, RecNO, GoodsID, SpecID, SellCount, SellPrice, TradeGoodsNo) values
    (3, 5, 1, 11, 0, 1, 128, 'G11'),
    (3, 6, 2, 12, 0, 1, 30, 'G12');
insert into G_Purchase_Order(OrderID, RcvDate) values (902, '2026-03-12 09:00:00');
insert into G_Stock_StockIN(StockINID, BillID, theCause, bWmsPost, CurStatus, OperationID, WareHouseID, ProviderID,
    LogisticID, GoodsTotal, Remark, regDate) values
    (3, 'RK20260301003', '采购入库', 0, 0, 902, 5, 301, 4, 1200, '绿茶补货', '2026-03-01 10:00:00');
insert into G_Stock_StockINDetail(BillID, RecID, RecNo, GoodsID, SpecID, GoodsCount, Price) values
    (3, 13, 1, 12, 0, 30, 36),
    (3, 14, 2, 11, 0, 5, 60);

-- HT stock-in bill 2: a purchase receipt of purchase order 901 from supplier 301.
insert into G_Purchase_Order(OrderID, RcvDate) values (901, '2026-03-12 14:00:00');
insert into G_Stock_StockIN(StockINID, BillID, theCause, bWmsPost, CurStatus, OperationID, WareHouseID, ProviderID,
    LogisticID, GoodsTotal, Remark, regDate) values
    (2, 'RK20260311002', '采购入库', 0, 0, 901, 3, 301, 4, 1800, '秋茶到货', '2026-03-11 09:00:00');
insert into G_Stock_StockINDetail(BillID, RecID, RecNo, GoodsID, SpecID, GoodsCount, Price) values
    (2, 3, 1, 11, 0, 10, 60),
    (2, 4, 2, 12, 0, 33, 36);

-- TTX: owner code, warehouse 3 is TTX's HZ01, carrier 4 is TTX's SF; goods 11 and 12 as uploaded; sales order
-- 40 and stock-in bill 40 (a transfer receipt) at warehouse 3.
insert into G_Cfg_Sys(CfgKey, CfgValue) values ('TTXWMSOwnerCode', 'ZMBN01');
insert into G_Wms_TTX_WareHouseList(WarehouseID, WMSWarehouseCode) values (3, 'HZ01');
insert into G_Wms_TTX_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values (4, 'SF');
insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, ItemName, BarCode, GoodsID, SpecID) values
    ('ZMBN01', 'HZ01', 'TTX1001', '红茶礼盒', '6901234560011', 11, 0),
    ('ZMBN01', 'HZ01', 'TTX1002', '绿茶罐装', '6901234560028', 12, 0);
-- The client's goods for TTX; weights in grams.
insert into V_WMS_EMS_TTX_GoodsBarCode(GoodsID, SpecID, GoodsNo, BarCode, GoodsName, Brand, Unit, Price_Detail,
    Weight, GoodsLen, GoodsWidth, GoodsHeight) values
    (11, 0, 'G11', '6901234560011', '红茶礼盒', '华南', '盒', 128, 500, 30, 20, 10),
    (12, 0, 'G12', '6901234560028', '绿茶罐装', '华南', '罐', 30, 300, 10, 10, 15);
insert into G_Trade_TradeList(TradeID, TradeNo, bWmsPost, ShopID, LogisticID, WareHouseID, SndTo, Zip, Tel,
    Province, City, Town, Adr) values
    (40, 'SO20260305040', 0, 7, 4, 3, '钱七', '310000', '13712345678', '浙江省', '杭州市', '西湖区', '文三路90号');
insert into G_Trade_GoodsList(TradeID, RecID, RecNO, GoodsID, SpecID, SellCount, SellPrice) values
    (40, 40, 1, 11, 0, 1, 128),
    (40, 41, 2, 12, 0, 3, 30);
insert into G_Stock_StockIN(StockINID, BillID, theCause, bWmsPost, CurStatus, WareHouseID, regDate) values
    (40, 'RK20260301040', '调拨入库', 0, 0, 3, '2026-03-01 10:00:00');
insert into G_Stock_StockINDetail(BillID, RecID, RecNo, GoodsID, SpecID, GoodsCount, Price) values
    (40, 40, 1, 11, 0, 12, 60),
    (40, 41, 2, 12, 0, 24, 36);
-- TTX stock-out bill 41: a transfer of goods 11 out of warehouse 3.
insert into G_Stock_StockOut(StockOutID, BillID, theCause, bWmsPost, CurStatus, OperationID, WareHouseID, sDate,
    Remark, GoodsTotal) values
    (41, 'CK20260302041', '调拨出库', 0, 0, 0, 3, '2026-03-02 15:00:00', '调往宁波仓', 240);
insert into G_Stock_StockOutDetail(BillID, RecID, GoodsID, SpecID, GoodsCount, Price) values
    (41, 41, 11, 0, 4, 60);

-- The HT settings window: warehouse 6 is the one HT runs; the client's goods by barcode for the HT goods
-- dialog, goods 13 not yet registered with HT.
insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp, WarehouseType) values (6, '厦门百世仓', 0, 1);
insert into G_Cfg_DodUve(DLLName, WarehouseList, bEnable) values ('WmsLinkHT.dll', '6', 1);
insert into V_WMS_HTGoodsBarCode(BarCode, GoodsID, SpecID, GoodsName, GoodsName2, ClassName, Unit, Weight,
    Price_Detail, GoodsLen, GoodsWidth, GoodsHeight, Volume) values
    ('6901234560011', 11, 0, '红茶礼盒', 'Black tea', '茶叶', '盒', 0.5, 128, 30, 20, 10, 6000),
    ('6901234560028', 12, 0, '绿茶罐装', 'Green tea', '茶叶', '罐', 0.3, 30, 10, 10, 15, 1500),
    ('6901234560035', 13, 0, '白瓷茶杯', 'Tea cup', '茶具', '个', 0.2, 25, 8, 8, 9, 576);

-- The SF goods dialog: the client's goods by barcode; goods 14 is not yet registered with SF.
insert into V_WMS_SFGoodsBarCode(BarCode, GoodsID, SpecID, GoodsName, GoodsName2, ClassName, Unit, Brand, SpecName,
    Weight, Price_Detail, GoodsLen, GoodsWidth, GoodsHeight, Volume, bGift) values
    ('6901234560011', 11, 0, '红茶礼盒', 'Black tea', '茶叶', '盒', '华南', '250克', 0.5, 128, 30, 20, 10, 6000, 0),
    ('6901234560028', 12, 0, '绿茶罐装', 'Green tea', '茶叶', '罐', '华南', '100克', 0.3, 30, 10, 10, 15, 1500, 0),
    ('6901234560035', 13, 0, '白瓷茶杯', 'Tea cup', '茶具', '个', '华南', '200毫升', 0.2, 25, 8, 8, 9, 576, 0),
    ('6901234560042', 14, 0, '普洱茶饼', 'Pu-erh cake', '茶叶', '饼', '华南', '357克', 0.4, 88, 20, 20, 3, 1200, 0);

-- The TTX goods dialog: goods 13 is in the client's goods view but not yet registered with TTX.
insert into V_WMS_EMS_TTX_GoodsBarCode(GoodsID, SpecID, GoodsNo, BarCode, GoodsName, Brand, Unit, Price_Detail,
    Weight, GoodsLen, GoodsWidth, GoodsHeight) values
    (13, 0, 'G13', '6901234560035', '白瓷茶杯', '华南', '个', 25, 200, 8, 8, 9);
