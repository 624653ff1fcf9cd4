-- Embedded SQLite schema of the shop-floor terminal: the default database of the demo and the fixture every test builds.
--
-- Production runs on SQL Server, whose tables are maintained by the plant's MES
-- team. This file mirrors every table the terminal reads or writes, with the
-- columns its statements name, so that the same SQL text runs on both engines.
-- It is applied in one sqlite3_exec call: plain CREATE statements only, no
-- triggers (tests add their own failing triggers), comments only with "--".
--
-- Conventions, chosen to behave like the server:
--   * Every text column is COLLATE NOCASE. SQL Server compares codes, flags and
--     names without regard to case ('fin' = 'Fin' in the rework search, upper-cased
--     log-in numbers against stored ones), and sorts names the same way.
--   * Quantities, prices, minutes and counts have numeric affinity. The
--     statements often write numbers between apostrophes. Numeric affinity turns
--     '12' into 12 so that sums and comparisons work. INTEGER where the value is
--     always whole, NUMERIC where it may carry a fraction (usage, stock, prices).
--     NUMERIC keeps whole values as integers, so 100 never reads back as 100.0.
--   * Days are 'yyyy-MM-dd' text, clock times 'HH:mm' text, audit times
--     'HHmmss' text. They sort and compare correctly as text.
--   * Identity columns are idx INTEGER PRIMARY KEY AUTOINCREMENT, so the newest
--     row always has the highest idx, as the ledgers and the run look-up expect.
--   * No foreign keys: master data is maintained elsewhere, and the terminal's
--     inner joins are meant to drop rows whose master row is missing.
--   * Columns that the statements leave out on insert stay NULL unless noted
--     (a new work order's Qty and Bad_Qty, a run's StopDate and lot_no,
--     a defect's Rework_Chk all rely on that).
--
-- Not created here: SQL Server's global temporary lot table (##TEMP_REAL_LOT).
-- The dialect object guards its clean-up, and SQLite has no global temp tables.


-- ===========================================================================
-- Master data (read only for the terminal)
-- ===========================================================================

-- Processes. The terminal's process buttons and every list title name them.
CREATE TABLE IF NOT EXISTS B_PROCESS (
    process_code        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    process_name        TEXT COLLATE NOCASE
);

-- Equipment. A terminal serves every piece whose ipaddress or ipaddress2 is its
-- own address. ip_address is an older spelling that one unused loader still
-- names. The terminal itself matches on ipaddress and ipaddress2.
CREATE TABLE IF NOT EXISTS B_EQUIPMENT (
    equipment_code      TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    equipment_name      TEXT COLLATE NOCASE,
    ipaddress           TEXT COLLATE NOCASE,
    ipaddress2          TEXT COLLATE NOCASE,
    ip_address          TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_B_EQUIPMENT_ipaddress  ON B_EQUIPMENT (ipaddress);
CREATE INDEX IF NOT EXISTS IX_B_EQUIPMENT_ipaddress2 ON B_EQUIPMENT (ipaddress2);

-- Which process runs on which equipment, one row per product allowed there.
CREATE TABLE IF NOT EXISTS B_EQUIPMENT_TIME (
    equipment_code      TEXT COLLATE NOCASE,
    process_code        TEXT COLLATE NOCASE,
    product_code        TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_B_EQUIPMENT_TIME_equip_proc ON B_EQUIPMENT_TIME (equipment_code, process_code);
CREATE INDEX IF NOT EXISTS IX_B_EQUIPMENT_TIME_process    ON B_EQUIPMENT_TIME (process_code);

-- Vehicle models. Lists join them with an inner join, so every product
-- (raw materials included) must name a model that exists here.
CREATE TABLE IF NOT EXISTS B_CAR (
    car_code            TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    car_name            TEXT COLLATE NOCASE
);

-- Containers. The work-order list left-joins them and reads nothing of them.
CREATE TABLE IF NOT EXISTS B_PALETTE (
    palette_code        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    palette_name        TEXT COLLATE NOCASE
);

-- Product types. The defect list drops products whose type is missing here.
CREATE TABLE IF NOT EXISTS B_PRODUCT_TYPE (
    product_type_code   TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    product_type_name   TEXT COLLATE NOCASE
);

-- Products, semi-finished parts and raw materials.
--   type              '완제품' marks a finished product (finished-goods postings)
--   GongJung_Test_Yn  '1' = the product waits for process inspection after a run
--   use_yn            '1' = in use. The lot picker offers only such materials
--   palette_ea        packing quantity. Culha_pumbun the shipping part number
CREATE TABLE IF NOT EXISTS B_PRODUCT_MASTER (
    product_code        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    pumbun              TEXT COLLATE NOCASE,
    eono                TEXT COLLATE NOCASE,
    product_name        TEXT COLLATE NOCASE,
    standard            TEXT COLLATE NOCASE,
    car_code            TEXT COLLATE NOCASE,
    type                TEXT COLLATE NOCASE,
    product_type_code   TEXT COLLATE NOCASE,
    unit_code           TEXT COLLATE NOCASE,
    use_yn              TEXT COLLATE NOCASE,
    GongJung_Test_Yn    TEXT COLLATE NOCASE,
    palette_code        TEXT COLLATE NOCASE,
    palette_ea          INTEGER,
    culha_pumbun        TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_B_PRODUCT_MASTER_car     ON B_PRODUCT_MASTER (car_code);
CREATE INDEX IF NOT EXISTS IX_B_PRODUCT_MASTER_pumbun  ON B_PRODUCT_MASTER (pumbun);

-- Bill of materials as a tree of nodes: high_bom_code is the bom_code of the
-- parent node (NULL at a root). A product's direct components are the children
-- of the nodes that carry its product_code. Usage is the component quantity per
-- unit of the parent.
CREATE TABLE IF NOT EXISTS B_BOM (
    bom_code            TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    high_bom_code       TEXT COLLATE NOCASE,
    product_code        TEXT COLLATE NOCASE,
    usage               NUMERIC
);
CREATE INDEX IF NOT EXISTS IX_B_BOM_high_bom_code ON B_BOM (high_bom_code);
CREATE INDEX IF NOT EXISTS IX_B_BOM_product_code  ON B_BOM (product_code);

-- Employees. out_date is '' while employed (the worker picker lists only
-- those). Numbers need not be unique: with two rows of the same number and
-- password the log-in takes the first row, so employee_no has a plain index.
CREATE TABLE IF NOT EXISTS B_EMPLOYEE (
    idx                 INTEGER PRIMARY KEY AUTOINCREMENT,
    employee_no         TEXT COLLATE NOCASE,
    employee_name       TEXT COLLATE NOCASE,
    pwd                 TEXT COLLATE NOCASE,
    emp_power           TEXT COLLATE NOCASE,
    out_date            TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_B_EMPLOYEE_employee_no ON B_EMPLOYEE (employee_no);

-- Defect codes. 'ER999' books the parts for rework.
CREATE TABLE IF NOT EXISTS B_PROCESSBAD (
    ProcessBad_code     TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    PROCESSBAD_NAME     TEXT COLLATE NOCASE
);

-- Which defect codes apply to which process.
CREATE TABLE IF NOT EXISTS B_PROCESSBAD1 (
    processbad_code     TEXT COLLATE NOCASE NOT NULL,
    process_code        TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (processbad_code, process_code)
);
CREATE INDEX IF NOT EXISTS IX_B_PROCESSBAD1_process ON B_PROCESSBAD1 (process_code);

-- Downtime causes. Every cause applies to every process.
CREATE TABLE IF NOT EXISTS B_BIGADONG (
    bigadong_code       TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    bigadong_name       TEXT COLLATE NOCASE
);

-- Rework types.
CREATE TABLE IF NOT EXISTS B_REWORK (
    Rework_Code         TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Rework_Name         TEXT COLLATE NOCASE
);

-- What a rework of a product yields: the re-product and its quantity per
-- reworked part. One product may have several settings for one rework type.
CREATE TABLE IF NOT EXISTS B_REWORK_SETTING (
    product_code        TEXT COLLATE NOCASE,
    rework_code         TEXT COLLATE NOCASE,
    Re_Product_code     TEXT COLLATE NOCASE,
    re_usage            NUMERIC
);
CREATE INDEX IF NOT EXISTS IX_B_REWORK_SETTING_prod_rework ON B_REWORK_SETTING (product_code, rework_code);

-- Inspection item types and items (process and article inspection share them).
CREATE TABLE IF NOT EXISTS B_TESTLIST_TYPE (
    testlist_type_code  TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    testlist_type_name  TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS B_TESTLIST (
    testlist_code       TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    testlist_name       TEXT COLLATE NOCASE,
    testlist_type_code  TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_B_TESTLIST_type ON B_TESTLIST (testlist_type_code);

-- Process-inspection items per product. TestList_Price is the hourly rate of
-- inspecting the item. The inspection save prices it per minute.
CREATE TABLE IF NOT EXISTS B_PRODUCT_TESTLIST (
    idx                 INTEGER PRIMARY KEY AUTOINCREMENT,
    product_code        TEXT COLLATE NOCASE,
    testlist_type_code  TEXT COLLATE NOCASE,
    testlist_code       TEXT COLLATE NOCASE,
    TestList_Price      NUMERIC,
    last_date           TEXT COLLATE NOCASE,
    user_id             TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_B_PRODUCT_TESTLIST_product ON B_PRODUCT_TESTLIST (product_code);

-- Article (first, middle, last) inspection standards. reg_yn '1' = in use.
-- path is the product picture on the inspection file share.
CREATE TABLE IF NOT EXISTS Q_CHOJUNGJONGTEST_STD (
    process_test_num    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    product_code        TEXT COLLATE NOCASE,
    reg_yn              TEXT COLLATE NOCASE,
    path                TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_Q_CHOJUNGJONGTEST_STD_product ON Q_CHOJUNGJONGTEST_STD (product_code, reg_yn);

-- Items of a standard. spec_min and spec_max are text: a limit counts only
-- when it reads as a number, and the screen shows them as stored.
CREATE TABLE IF NOT EXISTS Q_CHOJUNGJONGTEST_STD_SUB (
    process_test_num_sub TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    process_test_num    TEXT COLLATE NOCASE,
    testlist_code       TEXT COLLATE NOCASE,
    spec_std            TEXT COLLATE NOCASE,
    spec_min            TEXT COLLATE NOCASE,
    spec_max            TEXT COLLATE NOCASE,
    spec_unit           TEXT COLLATE NOCASE,
    process_test_gu     TEXT COLLATE NOCASE,
    process_siryo_su    NUMERIC,
    sortby              INTEGER
);
CREATE INDEX IF NOT EXISTS IX_Q_CHOJUNGJONGTEST_STD_SUB_num ON Q_CHOJUNGJONGTEST_STD_SUB (process_test_num, sortby);

-- Label serial numbers ('yyyyMMdd' + 4 digits) per day. Read only.
CREATE TABLE IF NOT EXISTS S_BARCODE (
    barcode_seq         TEXT COLLATE NOCASE,
    p_date              TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_S_BARCODE_p_date ON S_BARCODE (p_date);
CREATE INDEX IF NOT EXISTS IX_S_BARCODE_barcode_seq ON S_BARCODE (barcode_seq);


-- ===========================================================================
-- Work orders and production runs
-- ===========================================================================

-- Work orders. prod_no is 'yyyyMMdd' + 3 digits, seq is prod_no + '001' and
-- addresses the order on its own. end_yn: '1' registered, '2' running,
-- '3' waiting for process inspection, '4' done, '5' stopped.
-- Juya_Gubun '1' day, '0' night, NULL day. Qty and Bad_Qty stay NULL until a
-- run ends (the registration does not write them).
CREATE TABLE IF NOT EXISTS B_JAKUPJISI_MASTER (
    prod_no             TEXT COLLATE NOCASE,
    seq                 TEXT COLLATE NOCASE,
    process_code        TEXT COLLATE NOCASE,
    jisi_date           TEXT COLLATE NOCASE,
    equipment_code      TEXT COLLATE NOCASE,
    cproduct_code       TEXT COLLATE NOCASE,
    product_code        TEXT COLLATE NOCASE,
    pumbun              TEXT COLLATE NOCASE,
    palette_code        TEXT COLLATE NOCASE,
    Plan_Qty            INTEGER,
    order_qty           INTEGER,
    end_yn              TEXT COLLATE NOCASE,
    employee_Su         INTEGER,
    employee            TEXT COLLATE NOCASE,
    employee_No         TEXT COLLATE NOCASE,
    Bom_Code            TEXT COLLATE NOCASE,
    Juya_Gubun          TEXT COLLATE NOCASE,
    jisi_time           TEXT COLLATE NOCASE,
    sunbun              TEXT COLLATE NOCASE,
    Jakup_Num           TEXT COLLATE NOCASE,
    Qty                 INTEGER,
    Bad_Qty             INTEGER,
    last_date           TEXT COLLATE NOCASE,
    last_time           TEXT COLLATE NOCASE,
    user_id             TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_B_JAKUPJISI_MASTER_seq       ON B_JAKUPJISI_MASTER (seq);
CREATE INDEX IF NOT EXISTS IX_B_JAKUPJISI_MASTER_prod_no          ON B_JAKUPJISI_MASTER (prod_no);
-- The start's busy-machine check, and the main list: each equipment's open orders.
CREATE INDEX IF NOT EXISTS IX_B_JAKUPJISI_MASTER_equip_end        ON B_JAKUPJISI_MASTER (equipment_code, end_yn);
-- The main list and the report screens' process buttons: each equipment's orders of one day.
CREATE INDEX IF NOT EXISTS IX_B_JAKUPJISI_MASTER_equip_date       ON B_JAKUPJISI_MASTER (equipment_code, jisi_date);
CREATE INDEX IF NOT EXISTS IX_B_JAKUPJISI_MASTER_jisi_date        ON B_JAKUPJISI_MASTER (jisi_date);

-- Production runs. Op_Seq is the order date 'yyyyMMdd' + 3 digits. Op_Seq_sub
-- (Op_Seq + '001') is the run's key, and its first 11 characters number the
-- run's defect, downtime and stock rows. Min holds whole minutes. StopDate and
-- StopTime the moment of the last resume (NULL before one). Lot_no is NULL
-- until the run ends. Temperature, Humidity and DewPoint are typed readings.
CREATE TABLE IF NOT EXISTS P_SANGSAN_MASTER (
    idx                 INTEGER PRIMARY KEY AUTOINCREMENT,
    Prod_no             TEXT COLLATE NOCASE,
    Seq                 TEXT COLLATE NOCASE,
    Op_Seq              TEXT COLLATE NOCASE,
    Op_Seq_sub          TEXT COLLATE NOCASE,
    Process_Code        TEXT COLLATE NOCASE,
    Equipment_Code      TEXT COLLATE NOCASE,
    Product_Code        TEXT COLLATE NOCASE,
    JisiQty             NUMERIC,
    Qty                 INTEGER,
    Bad_Qty             INTEGER,
    Sdate               TEXT COLLATE NOCASE,
    Stime               TEXT COLLATE NOCASE,
    Edate               TEXT COLLATE NOCASE,
    Etime               TEXT COLLATE NOCASE,
    Min                 INTEGER,
    StopDate            TEXT COLLATE NOCASE,
    StopTime            TEXT COLLATE NOCASE,
    JISI_DATE           TEXT COLLATE NOCASE,
    jakup_Date          TEXT COLLATE NOCASE,
    employee_Su         INTEGER,
    employee_No         TEXT COLLATE NOCASE,
    lot_no              TEXT COLLATE NOCASE,
    Sangsan_Bigo        TEXT COLLATE NOCASE,
    Equipment_History   TEXT COLLATE NOCASE,
    Equipment_bigo      TEXT COLLATE NOCASE,
    Temperature         TEXT COLLATE NOCASE,
    Humidity            TEXT COLLATE NOCASE,
    DewPoint            TEXT COLLATE NOCASE,
    Last_date           TEXT COLLATE NOCASE,
    Last_time           TEXT COLLATE NOCASE,
    User_id             TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_P_SANGSAN_MASTER_op_seq_sub ON P_SANGSAN_MASTER (Op_Seq_sub);
CREATE INDEX IF NOT EXISTS IX_P_SANGSAN_MASTER_seq               ON P_SANGSAN_MASTER (Seq);
CREATE INDEX IF NOT EXISTS IX_P_SANGSAN_MASTER_equipment         ON P_SANGSAN_MASTER (Equipment_Code);
CREATE INDEX IF NOT EXISTS IX_P_SANGSAN_MASTER_op_seq            ON P_SANGSAN_MASTER (Op_Seq);
CREATE INDEX IF NOT EXISTS IX_P_SANGSAN_MASTER_jisi_date         ON P_SANGSAN_MASTER (JISI_DATE);
CREATE INDEX IF NOT EXISTS IX_P_SANGSAN_MASTER_jakup_date        ON P_SANGSAN_MASTER (jakup_Date);

-- Defects of a run by defect code. (Op_seq_sub, ProcessBad_code) addresses a
-- row, and a run has one row per code: the unique key refuses a second one.
-- Rework_Chk stays NULL until a rework save sets 'Fin' on the run's 'ER999'
-- rows.
CREATE TABLE IF NOT EXISTS P_BADQTY (
    idx                 INTEGER PRIMARY KEY AUTOINCREMENT,
    Prod_No             TEXT COLLATE NOCASE,
    Seq                 TEXT COLLATE NOCASE,
    Op_seq              TEXT COLLATE NOCASE,
    Op_seq_sub          TEXT COLLATE NOCASE,
    ProcessBad_code     TEXT COLLATE NOCASE,
    Bad_Qty             INTEGER,
    Process_Code        TEXT COLLATE NOCASE,
    EquipMent_Code      TEXT COLLATE NOCASE,
    Bigo                TEXT COLLATE NOCASE,
    Product_code        TEXT COLLATE NOCASE,
    Employee_no         TEXT COLLATE NOCASE,
    Last_Date           TEXT COLLATE NOCASE,
    Last_Time           TEXT COLLATE NOCASE,
    User_Id             TEXT COLLATE NOCASE,
    Rework_Chk          TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_P_BADQTY_run_code ON P_BADQTY (Op_seq_sub, ProcessBad_code);
CREATE INDEX IF NOT EXISTS IX_P_BADQTY_code_rework ON P_BADQTY (ProcessBad_code, Rework_Chk);

-- Downtime of a run by cause. (Op_seq_sub, bigadong_code) addresses a row,
-- one per run and cause (unique key).
-- Biga_date is re-dated to the day of every save. Stime and Etime are filled
-- by no screen of the terminal. The downtime list shows them.
CREATE TABLE IF NOT EXISTS P_BIGADONG (
    idx                 INTEGER PRIMARY KEY AUTOINCREMENT,
    Prod_No             TEXT COLLATE NOCASE,
    Seq                 TEXT COLLATE NOCASE,
    Op_seq              TEXT COLLATE NOCASE,
    Op_seq_sub          TEXT COLLATE NOCASE,
    bigadong_code       TEXT COLLATE NOCASE,
    employee_su         INTEGER,
    Min                 INTEGER,
    EquipMent_Code      TEXT COLLATE NOCASE,
    Bigo                TEXT COLLATE NOCASE,
    Biga_date           TEXT COLLATE NOCASE,
    Stime               TEXT COLLATE NOCASE,
    Etime               TEXT COLLATE NOCASE,
    Last_Date           TEXT COLLATE NOCASE,
    Last_Time           TEXT COLLATE NOCASE,
    User_Id             TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_P_BIGADONG_run_code ON P_BIGADONG (Op_seq_sub, bigadong_code);
CREATE INDEX IF NOT EXISTS IX_P_BIGADONG_biga_date ON P_BIGADONG (Biga_date);


-- ===========================================================================
-- Stock ledgers, receipts and lot history
-- ===========================================================================

-- Work-in-process and material ledger: one row per movement with the
-- product's running balance JEGO_SU (all lots together), ordered by REG_DATE
-- and, within a day, by idx. A receipt fills the IPGO_ columns, an issue the
-- CULGO_ ones. The unused quantity defaults to 0 so that lot sums
-- (receipts minus issues) never meet a NULL. CULGO_TYPE is the movement kind
-- for both sides ('재공품추가', '재공품소모', '제품투입', 'Rework(재작업)', ...).
CREATE TABLE IF NOT EXISTS S_PRODUCT_STORE (
    idx                 INTEGER PRIMARY KEY AUTOINCREMENT,
    IPGO_NO             TEXT COLLATE NOCASE,
    IPGO_NO_SUB         TEXT COLLATE NOCASE,
    IPGO_SU             NUMERIC DEFAULT 0,
    CULGO_NO            TEXT COLLATE NOCASE,
    CULGO_NO_SUB        TEXT COLLATE NOCASE,
    CULGO_SU            NUMERIC DEFAULT 0,
    PRODUCT_CODE        TEXT COLLATE NOCASE,
    CULGO_TYPE          TEXT COLLATE NOCASE,
    lot_no              TEXT COLLATE NOCASE,
    JEGO_SU             NUMERIC,
    REG_DATE            TEXT COLLATE NOCASE,
    last_date           TEXT COLLATE NOCASE,
    last_time           TEXT COLLATE NOCASE,
    user_id             TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_S_PRODUCT_STORE_product_date ON S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, idx);
CREATE INDEX IF NOT EXISTS IX_S_PRODUCT_STORE_lot_product  ON S_PRODUCT_STORE (lot_no, PRODUCT_CODE);
-- The lot picker sums one material's lots from this index alone, in lot order, without
-- reading the table.
CREATE INDEX IF NOT EXISTS IX_S_PRODUCT_STORE_cover ON S_PRODUCT_STORE (PRODUCT_CODE, lot_no, REG_DATE, IPGO_SU, CULGO_SU);

-- Finished-goods ledger, same layout ('제품입고' receipts).
CREATE TABLE IF NOT EXISTS P_PRODUCT_STORE (
    idx                 INTEGER PRIMARY KEY AUTOINCREMENT,
    IPGO_NO             TEXT COLLATE NOCASE,
    IPGO_NO_SUB         TEXT COLLATE NOCASE,
    IPGO_SU             NUMERIC DEFAULT 0,
    CULGO_NO            TEXT COLLATE NOCASE,
    CULGO_NO_SUB        TEXT COLLATE NOCASE,
    CULGO_SU            NUMERIC DEFAULT 0,
    PRODUCT_CODE        TEXT COLLATE NOCASE,
    CULGO_TYPE          TEXT COLLATE NOCASE,
    lot_no              TEXT COLLATE NOCASE,
    JEGO_SU             NUMERIC,
    REG_DATE            TEXT COLLATE NOCASE,
    last_date           TEXT COLLATE NOCASE,
    last_time           TEXT COLLATE NOCASE,
    user_id             TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_P_PRODUCT_STORE_product_date ON P_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, idx);
CREATE INDEX IF NOT EXISTS IX_P_PRODUCT_STORE_lot_product  ON P_PRODUCT_STORE (lot_no, PRODUCT_CODE);

-- Finished-goods receipts. Operation_no_sub is the run (Op_Seq_sub).
CREATE TABLE IF NOT EXISTS P_PRODUCT_IPGO (
    ipgo_no             TEXT COLLATE NOCASE,
    ipgo_no_sub         TEXT COLLATE NOCASE,
    ipgo_date           TEXT COLLATE NOCASE,
    product_code        TEXT COLLATE NOCASE,
    lot_no              TEXT COLLATE NOCASE,
    operation_no_sub    TEXT COLLATE NOCASE,
    ipgo_su             NUMERIC,
    palette_su          NUMERIC,
    ipgo_price          NUMERIC,
    ipgo_price_sum      NUMERIC,
    bigo                TEXT COLLATE NOCASE,
    employee_no         TEXT COLLATE NOCASE,
    last_date           TEXT COLLATE NOCASE,
    last_time           TEXT COLLATE NOCASE,
    user_id             TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_P_PRODUCT_IPGO_ipgo_no   ON P_PRODUCT_IPGO (ipgo_no);
CREATE INDEX IF NOT EXISTS IX_P_PRODUCT_IPGO_operation ON P_PRODUCT_IPGO (operation_no_sub);

-- Lot history: ties the lot a run produced (ipgo_no_sub = the run, lot_no) to
-- every material lot it consumed (culgo_product_code, culgo_lot_no).
-- process_code holds 'Empty' when the screen knew no process.
CREATE TABLE IF NOT EXISTS S_LOT_HISTORY (
    ipgo_no_sub         TEXT COLLATE NOCASE,
    ipgo_product_code   TEXT COLLATE NOCASE,
    culgo_no_sub        TEXT COLLATE NOCASE,
    culgo_product_code  TEXT COLLATE NOCASE,
    lot_no              TEXT COLLATE NOCASE,
    culgo_lot_no        TEXT COLLATE NOCASE,
    process_code        TEXT COLLATE NOCASE,
    equipment_code      TEXT COLLATE NOCASE,
    reg_date            TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_S_LOT_HISTORY_ipgo_no_sub ON S_LOT_HISTORY (ipgo_no_sub);
CREATE INDEX IF NOT EXISTS IX_S_LOT_HISTORY_material_lot ON S_LOT_HISTORY (culgo_product_code, culgo_lot_no);


-- ===========================================================================
-- Quality: process inspection, article inspection, rework
-- ===========================================================================

-- Process inspection, one header per save. Gongjung_Test_Num is the day
-- 'yyyyMMdd' + 3 digits. Every value arrives quoted, numbers too.
CREATE TABLE IF NOT EXISTS S_GONGJUNGTEST_RESULT (
    seq                 TEXT COLLATE NOCASE,
    OP_SEQ_SUB          TEXT COLLATE NOCASE,
    Gongjung_Test_Num   TEXT COLLATE NOCASE,
    Gongjung_Test_Date  TEXT COLLATE NOCASE,
    Gongjung_Test_ID    TEXT COLLATE NOCASE,
    product_code        TEXT COLLATE NOCASE,
    Test_Start          TEXT COLLATE NOCASE,
    Test_End            TEXT COLLATE NOCASE,
    Test_Time           INTEGER,
    Test_Su             NUMERIC,
    Qty                 NUMERIC,
    Bad_Qty             NUMERIC,
    Test_Price          NUMERIC,
    bigo                TEXT COLLATE NOCASE,
    last_date           TEXT COLLATE NOCASE,
    last_time           TEXT COLLATE NOCASE,
    user_id             TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_S_GONGJUNGTEST_RESULT_num ON S_GONGJUNGTEST_RESULT (Gongjung_Test_Num);
CREATE INDEX IF NOT EXISTS IX_S_GONGJUNGTEST_RESULT_date       ON S_GONGJUNGTEST_RESULT (Gongjung_Test_Date);
CREATE INDEX IF NOT EXISTS IX_S_GONGJUNGTEST_RESULT_seq        ON S_GONGJUNGTEST_RESULT (seq);

-- Process inspection, one line per inspection item. Gongjung_Test_Num_SUB is
-- the header number + the item's row index (3 digits). Test_Fin 'OK' or ''.
CREATE TABLE IF NOT EXISTS S_GONGJUNGTEST_RESULT_SUB (
    seq                 TEXT COLLATE NOCASE,
    OP_SEQ_SUB          TEXT COLLATE NOCASE,
    Gongjung_Test_Num   TEXT COLLATE NOCASE,
    Gongjung_Test_Num_SUB TEXT COLLATE NOCASE,
    Gongjung_Test_Date  TEXT COLLATE NOCASE,
    Gongjung_Test_ID    TEXT COLLATE NOCASE,
    product_code        TEXT COLLATE NOCASE,
    Testlist_code       TEXT COLLATE NOCASE,
    Bad_Qty             NUMERIC,
    Test_Price          NUMERIC,
    Test_Fin            TEXT COLLATE NOCASE,
    last_date           TEXT COLLATE NOCASE,
    last_time           TEXT COLLATE NOCASE,
    user_id             TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_S_GONGJUNGTEST_RESULT_SUB_num ON S_GONGJUNGTEST_RESULT_SUB (Gongjung_Test_Num);

-- Article inspection header: one per product, shift and work-order line.
-- process_juya is written both bare (1) and quoted ('1'). As text both read
-- back as '1'. process_num is the inspection date 'yyyyMMdd' + 3 digits.
CREATE TABLE IF NOT EXISTS Q_CHOJUNGJONGTEST_RESULT (
    prod_no             TEXT COLLATE NOCASE,
    seq                 TEXT COLLATE NOCASE,
    product_code        TEXT COLLATE NOCASE,
    process_test_num    TEXT COLLATE NOCASE,
    process_test_check  TEXT COLLATE NOCASE,
    process_test_result TEXT COLLATE NOCASE,
    process_test_select TEXT COLLATE NOCASE,
    process_test_su     NUMERIC,
    process_tester_id   TEXT COLLATE NOCASE,
    lot_no              TEXT COLLATE NOCASE,
    process_test_date   TEXT COLLATE NOCASE,
    process_pass_su     NUMERIC,
    process_bad_su      NUMERIC,
    process_num         TEXT COLLATE NOCASE,
    process_juya        TEXT COLLATE NOCASE,
    bigo                TEXT COLLATE NOCASE,
    last_date           TEXT COLLATE NOCASE,
    last_time           TEXT COLLATE NOCASE,
    user_id             TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_Q_CHOJUNGJONGTEST_RESULT_key ON Q_CHOJUNGJONGTEST_RESULT (product_code, process_juya, seq);
CREATE INDEX IF NOT EXISTS IX_Q_CHOJUNGJONGTEST_RESULT_date       ON Q_CHOJUNGJONGTEST_RESULT (process_test_date);
CREATE INDEX IF NOT EXISTS IX_Q_CHOJUNGJONGTEST_RESULT_num        ON Q_CHOJUNGJONGTEST_RESULT (process_num);

-- Article inspection readings, one row per standard item. X1..x3 are the
-- first, middle and last article readings as typed (numbers, 'OK' or 'NG').
CREATE TABLE IF NOT EXISTS Q_CHOJUNGJONGTEST_RESULT_SUB (
    seq                 TEXT COLLATE NOCASE,
    process_test_num    TEXT COLLATE NOCASE,
    process_test_num_sub TEXT COLLATE NOCASE,
    process_test_date   TEXT COLLATE NOCASE,
    product_code        TEXT COLLATE NOCASE,
    process_num         TEXT COLLATE NOCASE,
    x1                  TEXT COLLATE NOCASE,
    x2                  TEXT COLLATE NOCASE,
    x3                  TEXT COLLATE NOCASE,
    x4                  TEXT COLLATE NOCASE,
    x5                  TEXT COLLATE NOCASE,
    x6                  TEXT COLLATE NOCASE,
    x7                  TEXT COLLATE NOCASE,
    x8                  TEXT COLLATE NOCASE,
    x9                  TEXT COLLATE NOCASE,
    process_check       TEXT COLLATE NOCASE,
    process_test_result_sub TEXT COLLATE NOCASE,
    process_juya        TEXT COLLATE NOCASE,
    contents_sub        TEXT COLLATE NOCASE,
    time                TEXT COLLATE NOCASE,
    last_date           TEXT COLLATE NOCASE,
    last_time           TEXT COLLATE NOCASE,
    user_id             TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_Q_CHOJUNGJONGTEST_RESULT_SUB_key ON Q_CHOJUNGJONGTEST_RESULT_SUB (product_code, process_juya, process_test_num_sub, seq);
CREATE INDEX IF NOT EXISTS IX_Q_CHOJUNGJONGTEST_RESULT_SUB_std ON Q_CHOJUNGJONGTEST_RESULT_SUB (process_test_num, seq);

-- Rework records. ReWork_Num is the day 'yyyyMMdd' + 3 digits. OP_SEQ_SUB the
-- run whose 'ER999' defect was reworked. Re_Product_Code the part received.
CREATE TABLE IF NOT EXISTS S_REWORK_MASTER (
    ReWork_Num          TEXT COLLATE NOCASE,
    OP_SEQ_SUB          TEXT COLLATE NOCASE,
    product_code        TEXT COLLATE NOCASE,
    Re_Product_Code     TEXT COLLATE NOCASE,
    process_code        TEXT COLLATE NOCASE,
    Rework_Code         TEXT COLLATE NOCASE,
    Rework_Date         TEXT COLLATE NOCASE,
    Rework_Su           NUMERIC,
    Qty                 NUMERIC,
    Bad_Qty             NUMERIC,
    Reusage             NUMERIC,
    Reipgo_Su           NUMERIC,
    lot_no              TEXT COLLATE NOCASE,
    Rework_Employee     TEXT COLLATE NOCASE,
    last_date           TEXT COLLATE NOCASE,
    last_time           TEXT COLLATE NOCASE,
    user_id             TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_S_REWORK_MASTER_num ON S_REWORK_MASTER (ReWork_Num);
CREATE INDEX IF NOT EXISTS IX_S_REWORK_MASTER_date       ON S_REWORK_MASTER (Rework_Date);
CREATE INDEX IF NOT EXISTS IX_S_REWORK_MASTER_run        ON S_REWORK_MASTER (OP_SEQ_SUB);


-- ===========================================================================
-- Print work table
-- ===========================================================================

-- The process move ticket: one record (idx '1') holding the left tag and, in
-- the columns ending in 2, the right tag. Every value is the printed text
-- (dates as 'yyyy년 MM월 dd일 ', bar codes as '*run*'), so all columns are text.
CREATE TABLE IF NOT EXISTS S_DATAREPORT1 (
    idx                 TEXT COLLATE NOCASE,
    Process_name        TEXT COLLATE NOCASE,
    Car_Name            TEXT COLLATE NOCASE,
    Car_Name3           TEXT COLLATE NOCASE,
    Qty                 TEXT COLLATE NOCASE,
    Palette_ea          TEXT COLLATE NOCASE,
    Jakup_Date          TEXT COLLATE NOCASE,
    Product_code        TEXT COLLATE NOCASE,
    Pumbun              TEXT COLLATE NOCASE,
    Product_name        TEXT COLLATE NOCASE,
    Lot_no              TEXT COLLATE NOCASE,
    BarCode             TEXT COLLATE NOCASE,
    employee_name       TEXT COLLATE NOCASE,
    Bigo                TEXT COLLATE NOCASE,
    op_seq_sub          TEXT COLLATE NOCASE,
    Process_name2       TEXT COLLATE NOCASE,
    Car_Name2           TEXT COLLATE NOCASE,
    Qty2                TEXT COLLATE NOCASE,
    Palette_ea2         TEXT COLLATE NOCASE,
    Jakup_Date2         TEXT COLLATE NOCASE,
    Product_code2       TEXT COLLATE NOCASE,
    Pumbun2             TEXT COLLATE NOCASE,
    Product_name2       TEXT COLLATE NOCASE,
    Lot_no2             TEXT COLLATE NOCASE,
    BarCode2            TEXT COLLATE NOCASE,
    employee_name2      TEXT COLLATE NOCASE,
    Bigo2               TEXT COLLATE NOCASE,
    op_seq_sub2         TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_S_DATAREPORT1_idx ON S_DATAREPORT1 (idx);
