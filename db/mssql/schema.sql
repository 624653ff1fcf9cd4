-- SQL Server schema of every table the shop-floor terminal reads or writes, for a fresh or a test
-- database. The plant's own database is kept by its MES team: run check.sql against it instead,
-- and indexes.sql once. Creates only what is missing; changes no existing table.
--
-- The same tables as db/schema.sql (the embedded SQLite schema), column for column, so that one
-- SQL text runs on both. Types, chosen for what the terminal writes and compares:
--   * Every text column states Korean_Wansung_CI_AS: case-insensitive like the terminal's
--     comparisons of codes and flags, code page 949 for varchar. Stated per column so that a
--     database created with another default collation still gets it.
--   * Codes, numbers, flags: varchar(30). Document and run numbers are 14 characters.
--   * Text a worker types or reads in Korean (names, remarks, readings, lots, movement kinds,
--     inspection texts, the move ticket's printed values): nvarchar. The terminal sends every
--     text parameter as Unicode, and nvarchar keeps it whatever the code page.
--   * Days that are always written whole ("yyyy-MM-dd"): char(10). A day that may be written as
--     empty text (a run's end day and resume day before they happen, an employee's leaving day)
--     is varchar(10): char(n) would give empty text back as ten blanks. Clock times: varchar(8).
--   * Quantities, usages and prices: decimal(18,6), the 6 decimals the terminal rounds to.
--     Whole counts (minutes, crew, sort order, packing quantity): int.
--   * idx: int IDENTITY, the primary key; the newest row has the highest idx, which the
--     ledgers' running balance and the run look-up rely on.
--   * No foreign keys: master data is maintained elsewhere and the terminal's inner joins are
--     meant to drop rows whose master row is missing.
--
-- A new database for the terminal, if one is made for it:
--   CREATE DATABASE MES_VORNA COLLATE Korean_Wansung_CI_AS;
-- The global temporary lot table (##TEMP_REAL_LOT) lives in tempdb and is not created here.

SET NOCOUNT ON;
GO

IF OBJECT_ID(N'dbo.B_PROCESS', N'U') IS NULL
CREATE TABLE dbo.B_PROCESS (
    [process_code]          varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [process_name]          nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_PROCESS PRIMARY KEY (process_code)
);
GO

IF OBJECT_ID(N'dbo.B_EQUIPMENT', N'U') IS NULL
CREATE TABLE dbo.B_EQUIPMENT (
    [equipment_code]        varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [equipment_name]        nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [ipaddress]             varchar(30) COLLATE Korean_Wansung_CI_AS,
    [ipaddress2]            varchar(30) COLLATE Korean_Wansung_CI_AS,
    [ip_address]            varchar(30) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_EQUIPMENT PRIMARY KEY (equipment_code)
);
GO

IF OBJECT_ID(N'dbo.B_EQUIPMENT_TIME', N'U') IS NULL
CREATE TABLE dbo.B_EQUIPMENT_TIME (
    [equipment_code]        varchar(30) COLLATE Korean_Wansung_CI_AS,
    [process_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS
);
GO

IF OBJECT_ID(N'dbo.B_CAR', N'U') IS NULL
CREATE TABLE dbo.B_CAR (
    [car_code]              varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [car_name]              nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_CAR PRIMARY KEY (car_code)
);
GO

IF OBJECT_ID(N'dbo.B_PALETTE', N'U') IS NULL
CREATE TABLE dbo.B_PALETTE (
    [palette_code]          varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [palette_name]          nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_PALETTE PRIMARY KEY (palette_code)
);
GO

IF OBJECT_ID(N'dbo.B_PRODUCT_TYPE', N'U') IS NULL
CREATE TABLE dbo.B_PRODUCT_TYPE (
    [product_type_code]     varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [product_type_name]     nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_PRODUCT_TYPE PRIMARY KEY (product_type_code)
);
GO

IF OBJECT_ID(N'dbo.B_PRODUCT_MASTER', N'U') IS NULL
CREATE TABLE dbo.B_PRODUCT_MASTER (
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [pumbun]                varchar(30) COLLATE Korean_Wansung_CI_AS,
    [eono]                  varchar(30) COLLATE Korean_Wansung_CI_AS,
    [product_name]          nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [standard]              nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [car_code]              varchar(30) COLLATE Korean_Wansung_CI_AS,
    [type]                  nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [product_type_code]     varchar(30) COLLATE Korean_Wansung_CI_AS,
    [unit_code]             nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [use_yn]                varchar(30) COLLATE Korean_Wansung_CI_AS,
    [GongJung_Test_Yn]      varchar(30) COLLATE Korean_Wansung_CI_AS,
    [palette_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [palette_ea]            int,
    [culha_pumbun]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_PRODUCT_MASTER PRIMARY KEY (product_code)
);
GO

IF OBJECT_ID(N'dbo.B_BOM', N'U') IS NULL
CREATE TABLE dbo.B_BOM (
    [bom_code]              varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [high_bom_code]         varchar(30) COLLATE Korean_Wansung_CI_AS,
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [usage]                 decimal(18,6),
    CONSTRAINT PK_B_BOM PRIMARY KEY (bom_code)
);
GO

IF OBJECT_ID(N'dbo.B_EMPLOYEE', N'U') IS NULL
CREATE TABLE dbo.B_EMPLOYEE (
    [idx]                   int IDENTITY(1,1) NOT NULL,
    [employee_no]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [employee_name]         nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [pwd]                   varchar(30) COLLATE Korean_Wansung_CI_AS,
    [emp_power]             varchar(30) COLLATE Korean_Wansung_CI_AS,
    [out_date]              varchar(10) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_EMPLOYEE PRIMARY KEY (idx)
);
GO

IF OBJECT_ID(N'dbo.B_PROCESSBAD', N'U') IS NULL
CREATE TABLE dbo.B_PROCESSBAD (
    [ProcessBad_code]       varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [PROCESSBAD_NAME]       nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_PROCESSBAD PRIMARY KEY (ProcessBad_code)
);
GO

IF OBJECT_ID(N'dbo.B_PROCESSBAD1', N'U') IS NULL
CREATE TABLE dbo.B_PROCESSBAD1 (
    [processbad_code]       varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [process_code]          varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    CONSTRAINT PK_B_PROCESSBAD1 PRIMARY KEY (processbad_code, process_code)
);
GO

IF OBJECT_ID(N'dbo.B_BIGADONG', N'U') IS NULL
CREATE TABLE dbo.B_BIGADONG (
    [bigadong_code]         varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [bigadong_name]         nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_BIGADONG PRIMARY KEY (bigadong_code)
);
GO

IF OBJECT_ID(N'dbo.B_REWORK', N'U') IS NULL
CREATE TABLE dbo.B_REWORK (
    [Rework_Code]           varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [Rework_Name]           nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_REWORK PRIMARY KEY (Rework_Code)
);
GO

IF OBJECT_ID(N'dbo.B_REWORK_SETTING', N'U') IS NULL
CREATE TABLE dbo.B_REWORK_SETTING (
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [rework_code]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Re_Product_code]       varchar(30) COLLATE Korean_Wansung_CI_AS,
    [re_usage]              decimal(18,6)
);
GO

IF OBJECT_ID(N'dbo.B_TESTLIST_TYPE', N'U') IS NULL
CREATE TABLE dbo.B_TESTLIST_TYPE (
    [testlist_type_code]    varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [testlist_type_name]    nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_TESTLIST_TYPE PRIMARY KEY (testlist_type_code)
);
GO

IF OBJECT_ID(N'dbo.B_TESTLIST', N'U') IS NULL
CREATE TABLE dbo.B_TESTLIST (
    [testlist_code]         varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [testlist_name]         nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [testlist_type_code]    varchar(30) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_TESTLIST PRIMARY KEY (testlist_code)
);
GO

IF OBJECT_ID(N'dbo.B_PRODUCT_TESTLIST', N'U') IS NULL
CREATE TABLE dbo.B_PRODUCT_TESTLIST (
    [idx]                   int IDENTITY(1,1) NOT NULL,
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [testlist_type_code]    varchar(30) COLLATE Korean_Wansung_CI_AS,
    [testlist_code]         varchar(30) COLLATE Korean_Wansung_CI_AS,
    [TestList_Price]        decimal(18,6),
    [last_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [user_id]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_B_PRODUCT_TESTLIST PRIMARY KEY (idx)
);
GO

IF OBJECT_ID(N'dbo.Q_CHOJUNGJONGTEST_STD', N'U') IS NULL
CREATE TABLE dbo.Q_CHOJUNGJONGTEST_STD (
    [process_test_num]      varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [reg_yn]                varchar(30) COLLATE Korean_Wansung_CI_AS,
    [path]                  nvarchar(260) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_Q_CHOJUNGJONGTEST_STD PRIMARY KEY (process_test_num)
);
GO

IF OBJECT_ID(N'dbo.Q_CHOJUNGJONGTEST_STD_SUB', N'U') IS NULL
CREATE TABLE dbo.Q_CHOJUNGJONGTEST_STD_SUB (
    [process_test_num_sub]  varchar(30) COLLATE Korean_Wansung_CI_AS NOT NULL,
    [process_test_num]      varchar(30) COLLATE Korean_Wansung_CI_AS,
    [testlist_code]         varchar(30) COLLATE Korean_Wansung_CI_AS,
    [spec_std]              nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [spec_min]              nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [spec_max]              nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [spec_unit]             nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [process_test_gu]       nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [process_siryo_su]      decimal(18,6),
    [sortby]                int,
    CONSTRAINT PK_Q_CHOJUNGJONGTEST_STD_SUB PRIMARY KEY (process_test_num_sub)
);
GO

IF OBJECT_ID(N'dbo.S_BARCODE', N'U') IS NULL
CREATE TABLE dbo.S_BARCODE (
    [barcode_seq]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [p_date]                char(10) COLLATE Korean_Wansung_CI_AS
);
GO

IF OBJECT_ID(N'dbo.B_JAKUPJISI_MASTER', N'U') IS NULL
CREATE TABLE dbo.B_JAKUPJISI_MASTER (
    [prod_no]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    [seq]                   varchar(30) COLLATE Korean_Wansung_CI_AS,
    [process_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [jisi_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [equipment_code]        varchar(30) COLLATE Korean_Wansung_CI_AS,
    [cproduct_code]         varchar(30) COLLATE Korean_Wansung_CI_AS,
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [pumbun]                varchar(30) COLLATE Korean_Wansung_CI_AS,
    [palette_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Plan_Qty]              decimal(18,6),
    [order_qty]             decimal(18,6),
    [end_yn]                varchar(30) COLLATE Korean_Wansung_CI_AS,
    [employee_Su]           int,
    [employee]              nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [employee_No]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Bom_Code]              varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Juya_Gubun]            varchar(30) COLLATE Korean_Wansung_CI_AS,
    [jisi_time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [sunbun]                varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Jakup_Num]             varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Qty]                   decimal(18,6),
    [Bad_Qty]               decimal(18,6),
    [last_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [last_time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [user_id]               varchar(30) COLLATE Korean_Wansung_CI_AS
);
GO

IF OBJECT_ID(N'dbo.P_SANGSAN_MASTER', N'U') IS NULL
CREATE TABLE dbo.P_SANGSAN_MASTER (
    [idx]                   int IDENTITY(1,1) NOT NULL,
    [Prod_no]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Seq]                   varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Op_Seq]                varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Op_Seq_sub]            varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Process_Code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Equipment_Code]        varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Product_Code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [JisiQty]               decimal(18,6),
    [Qty]                   decimal(18,6),
    [Bad_Qty]               decimal(18,6),
    [Sdate]                 char(10) COLLATE Korean_Wansung_CI_AS,
    [Stime]                 varchar(8) COLLATE Korean_Wansung_CI_AS,
    [Edate]                 varchar(10) COLLATE Korean_Wansung_CI_AS,
    [Etime]                 varchar(8) COLLATE Korean_Wansung_CI_AS,
    [Min]                   int,
    [StopDate]              varchar(10) COLLATE Korean_Wansung_CI_AS,
    [StopTime]              varchar(8) COLLATE Korean_Wansung_CI_AS,
    [JISI_DATE]             char(10) COLLATE Korean_Wansung_CI_AS,
    [jakup_Date]            char(10) COLLATE Korean_Wansung_CI_AS,
    [employee_Su]           int,
    [employee_No]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [lot_no]                nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Sangsan_Bigo]          nvarchar(500) COLLATE Korean_Wansung_CI_AS,
    [Equipment_History]     nvarchar(500) COLLATE Korean_Wansung_CI_AS,
    [Equipment_bigo]        nvarchar(500) COLLATE Korean_Wansung_CI_AS,
    [Temperature]           nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Humidity]              nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [DewPoint]              nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Last_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [Last_time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [User_id]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_P_SANGSAN_MASTER PRIMARY KEY (idx)
);
GO

IF OBJECT_ID(N'dbo.P_BADQTY', N'U') IS NULL
CREATE TABLE dbo.P_BADQTY (
    [idx]                   int IDENTITY(1,1) NOT NULL,
    [Prod_No]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Seq]                   varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Op_seq]                varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Op_seq_sub]            varchar(30) COLLATE Korean_Wansung_CI_AS,
    [ProcessBad_code]       varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Bad_Qty]               decimal(18,6),
    [Process_Code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [EquipMent_Code]        varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Bigo]                  nvarchar(500) COLLATE Korean_Wansung_CI_AS,
    [Product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Employee_no]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Last_Date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [Last_Time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [User_Id]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Rework_Chk]            varchar(30) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_P_BADQTY PRIMARY KEY (idx)
);
GO

IF OBJECT_ID(N'dbo.P_BIGADONG', N'U') IS NULL
CREATE TABLE dbo.P_BIGADONG (
    [idx]                   int IDENTITY(1,1) NOT NULL,
    [Prod_No]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Seq]                   varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Op_seq]                varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Op_seq_sub]            varchar(30) COLLATE Korean_Wansung_CI_AS,
    [bigadong_code]         varchar(30) COLLATE Korean_Wansung_CI_AS,
    [employee_su]           int,
    [Min]                   int,
    [EquipMent_Code]        varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Bigo]                  nvarchar(500) COLLATE Korean_Wansung_CI_AS,
    [Biga_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [Stime]                 varchar(8) COLLATE Korean_Wansung_CI_AS,
    [Etime]                 varchar(8) COLLATE Korean_Wansung_CI_AS,
    [Last_Date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [Last_Time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [User_Id]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_P_BIGADONG PRIMARY KEY (idx)
);
GO

IF OBJECT_ID(N'dbo.S_PRODUCT_STORE', N'U') IS NULL
CREATE TABLE dbo.S_PRODUCT_STORE (
    [idx]                   int IDENTITY(1,1) NOT NULL,
    [IPGO_NO]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    [IPGO_NO_SUB]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [IPGO_SU]               decimal(18,6) DEFAULT 0,
    [CULGO_NO]              varchar(30) COLLATE Korean_Wansung_CI_AS,
    [CULGO_NO_SUB]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [CULGO_SU]              decimal(18,6) DEFAULT 0,
    [PRODUCT_CODE]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [CULGO_TYPE]            nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [lot_no]                nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [JEGO_SU]               decimal(18,6),
    [REG_DATE]              char(10) COLLATE Korean_Wansung_CI_AS,
    [last_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [last_time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [user_id]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_S_PRODUCT_STORE PRIMARY KEY (idx)
);
GO

IF OBJECT_ID(N'dbo.P_PRODUCT_STORE', N'U') IS NULL
CREATE TABLE dbo.P_PRODUCT_STORE (
    [idx]                   int IDENTITY(1,1) NOT NULL,
    [IPGO_NO]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    [IPGO_NO_SUB]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [IPGO_SU]               decimal(18,6) DEFAULT 0,
    [CULGO_NO]              varchar(30) COLLATE Korean_Wansung_CI_AS,
    [CULGO_NO_SUB]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [CULGO_SU]              decimal(18,6) DEFAULT 0,
    [PRODUCT_CODE]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [CULGO_TYPE]            nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [lot_no]                nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [JEGO_SU]               decimal(18,6),
    [REG_DATE]              char(10) COLLATE Korean_Wansung_CI_AS,
    [last_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [last_time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [user_id]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    CONSTRAINT PK_P_PRODUCT_STORE PRIMARY KEY (idx)
);
GO

IF OBJECT_ID(N'dbo.P_PRODUCT_IPGO', N'U') IS NULL
CREATE TABLE dbo.P_PRODUCT_IPGO (
    [ipgo_no]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    [ipgo_no_sub]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [ipgo_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [lot_no]                nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [operation_no_sub]      varchar(30) COLLATE Korean_Wansung_CI_AS,
    [ipgo_su]               decimal(18,6),
    [palette_su]            decimal(18,6),
    [ipgo_price]            decimal(18,6),
    [ipgo_price_sum]        decimal(18,6),
    [bigo]                  nvarchar(500) COLLATE Korean_Wansung_CI_AS,
    [employee_no]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [last_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [last_time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [user_id]               varchar(30) COLLATE Korean_Wansung_CI_AS
);
GO

IF OBJECT_ID(N'dbo.S_LOT_HISTORY', N'U') IS NULL
CREATE TABLE dbo.S_LOT_HISTORY (
    [ipgo_no_sub]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [ipgo_product_code]     varchar(30) COLLATE Korean_Wansung_CI_AS,
    [culgo_no_sub]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [culgo_product_code]    varchar(30) COLLATE Korean_Wansung_CI_AS,
    [lot_no]                nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [culgo_lot_no]          nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [process_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [equipment_code]        varchar(30) COLLATE Korean_Wansung_CI_AS,
    [reg_date]              char(10) COLLATE Korean_Wansung_CI_AS
);
GO

IF OBJECT_ID(N'dbo.S_GONGJUNGTEST_RESULT', N'U') IS NULL
CREATE TABLE dbo.S_GONGJUNGTEST_RESULT (
    [seq]                   varchar(30) COLLATE Korean_Wansung_CI_AS,
    [OP_SEQ_SUB]            varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Gongjung_Test_Num]     varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Gongjung_Test_Date]    char(10) COLLATE Korean_Wansung_CI_AS,
    [Gongjung_Test_ID]      varchar(30) COLLATE Korean_Wansung_CI_AS,
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Test_Start]            varchar(8) COLLATE Korean_Wansung_CI_AS,
    [Test_End]              varchar(8) COLLATE Korean_Wansung_CI_AS,
    [Test_Time]             int,
    [Test_Su]               decimal(18,6),
    [Qty]                   decimal(18,6),
    [Bad_Qty]               decimal(18,6),
    [Test_Price]            decimal(18,6),
    [bigo]                  nvarchar(500) COLLATE Korean_Wansung_CI_AS,
    [last_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [last_time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [user_id]               varchar(30) COLLATE Korean_Wansung_CI_AS
);
GO

IF OBJECT_ID(N'dbo.S_GONGJUNGTEST_RESULT_SUB', N'U') IS NULL
CREATE TABLE dbo.S_GONGJUNGTEST_RESULT_SUB (
    [seq]                   varchar(30) COLLATE Korean_Wansung_CI_AS,
    [OP_SEQ_SUB]            varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Gongjung_Test_Num]     varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Gongjung_Test_Num_SUB] varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Gongjung_Test_Date]    char(10) COLLATE Korean_Wansung_CI_AS,
    [Gongjung_Test_ID]      varchar(30) COLLATE Korean_Wansung_CI_AS,
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Testlist_code]         varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Bad_Qty]               decimal(18,6),
    [Test_Price]            decimal(18,6),
    [Test_Fin]              nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [last_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [last_time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [user_id]               varchar(30) COLLATE Korean_Wansung_CI_AS
);
GO

IF OBJECT_ID(N'dbo.Q_CHOJUNGJONGTEST_RESULT', N'U') IS NULL
CREATE TABLE dbo.Q_CHOJUNGJONGTEST_RESULT (
    [prod_no]               varchar(30) COLLATE Korean_Wansung_CI_AS,
    [seq]                   varchar(30) COLLATE Korean_Wansung_CI_AS,
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [process_test_num]      varchar(30) COLLATE Korean_Wansung_CI_AS,
    [process_test_check]    nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [process_test_result]   nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [process_test_select]   nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [process_test_su]       decimal(18,6),
    [process_tester_id]     varchar(30) COLLATE Korean_Wansung_CI_AS,
    [lot_no]                nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [process_test_date]     char(10) COLLATE Korean_Wansung_CI_AS,
    [process_pass_su]       decimal(18,6),
    [process_bad_su]        decimal(18,6),
    [process_num]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [process_juya]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [bigo]                  nvarchar(500) COLLATE Korean_Wansung_CI_AS,
    [last_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [last_time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [user_id]               varchar(30) COLLATE Korean_Wansung_CI_AS
);
GO

IF OBJECT_ID(N'dbo.Q_CHOJUNGJONGTEST_RESULT_SUB', N'U') IS NULL
CREATE TABLE dbo.Q_CHOJUNGJONGTEST_RESULT_SUB (
    [seq]                   varchar(30) COLLATE Korean_Wansung_CI_AS,
    [process_test_num]      varchar(30) COLLATE Korean_Wansung_CI_AS,
    [process_test_num_sub]  varchar(30) COLLATE Korean_Wansung_CI_AS,
    [process_test_date]     char(10) COLLATE Korean_Wansung_CI_AS,
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [process_num]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [x1]                    nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [x2]                    nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [x3]                    nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [x4]                    nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [x5]                    nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [x6]                    nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [x7]                    nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [x8]                    nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [x9]                    nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [process_check]         nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [process_test_result_sub] nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [process_juya]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [contents_sub]          nvarchar(500) COLLATE Korean_Wansung_CI_AS,
    [time]                  varchar(8) COLLATE Korean_Wansung_CI_AS,
    [last_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [last_time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [user_id]               varchar(30) COLLATE Korean_Wansung_CI_AS
);
GO

IF OBJECT_ID(N'dbo.S_REWORK_MASTER', N'U') IS NULL
CREATE TABLE dbo.S_REWORK_MASTER (
    [ReWork_Num]            varchar(30) COLLATE Korean_Wansung_CI_AS,
    [OP_SEQ_SUB]            varchar(30) COLLATE Korean_Wansung_CI_AS,
    [product_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Re_Product_Code]       varchar(30) COLLATE Korean_Wansung_CI_AS,
    [process_code]          varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Rework_Code]           varchar(30) COLLATE Korean_Wansung_CI_AS,
    [Rework_Date]           char(10) COLLATE Korean_Wansung_CI_AS,
    [Rework_Su]             decimal(18,6),
    [Qty]                   decimal(18,6),
    [Bad_Qty]               decimal(18,6),
    [Reusage]               decimal(18,6),
    [Reipgo_Su]             decimal(18,6),
    [lot_no]                nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Rework_Employee]       varchar(30) COLLATE Korean_Wansung_CI_AS,
    [last_date]             char(10) COLLATE Korean_Wansung_CI_AS,
    [last_time]             varchar(8) COLLATE Korean_Wansung_CI_AS,
    [user_id]               varchar(30) COLLATE Korean_Wansung_CI_AS
);
GO

IF OBJECT_ID(N'dbo.S_DATAREPORT1', N'U') IS NULL
CREATE TABLE dbo.S_DATAREPORT1 (
    [idx]                   nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Process_name]          nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Car_Name]              nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Car_Name3]             nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Qty]                   nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Palette_ea]            nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Jakup_Date]            nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Product_code]          nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Pumbun]                nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Product_name]          nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Lot_no]                nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [BarCode]               nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [employee_name]         nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Bigo]                  nvarchar(500) COLLATE Korean_Wansung_CI_AS,
    [op_seq_sub]            nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Process_name2]         nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Car_Name2]             nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Qty2]                  nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Palette_ea2]           nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Jakup_Date2]           nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Product_code2]         nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Pumbun2]               nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Product_name2]         nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Lot_no2]               nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [BarCode2]              nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [employee_name2]        nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [Bigo2]                 nvarchar(100) COLLATE Korean_Wansung_CI_AS,
    [op_seq_sub2]           nvarchar(100) COLLATE Korean_Wansung_CI_AS
);
GO

