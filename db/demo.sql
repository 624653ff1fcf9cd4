-- Demo master data for the embedded database: a small door-trim and console
-- plant that lets a newcomer walk the whole road of the terminal.
--
-- Apply after schema.sql, through initdb: the movements and orders are dated
-- from the day the database is created. {D} stands for that day as
-- 'yyyy-MM-dd', {D-3} for three days earlier, {D-3:yyMMdd} and
-- {D-3:yyyyMMdd} for the same day in the forms of lot names and document
-- numbers. The demo PC's configured address is 10.10.1.21 ([WORK_INFO]
-- IPADDRESS in conf.ini).
--
-- The road, in short:
--   1. 사출 on 사출기 1호: start today's order ...001 (도어 트림 패널 LH), key a
--      good quantity, choose lots of PP 수지 and 마스터배치, end: the panel is
--      received into work in process.
--   2. 조립 on 조립 라인 1호: today's order ...003 (도어 트림 ASSY LH) consumes
--      the panel, 클립 and 스크류. The oldest 클립 lot holds only 200, so a
--      larger need splits the material row onto a second lot. The product needs
--      process inspection, so the order waits in 검사대기. "검사 등록" prices
--      the inspection items and posts the finished-goods receipt.
--   3. 조립 라인 2호: today's order ...004 (도어 트림 ASSY RH) needs no
--      inspection and is received as a finished product at the end of the run.
--   4. Yesterday's order on 사출기 2호 was stopped: "작업시작" resumes it.
--      Yesterday's order on 도장 부스 1호 waits in 검사대기 for "검사 등록".
--   5. That painted run booked 3 pieces as 'ER999' (재작업): "재작업" reworks
--      them (재도장). The console assembly run of two days ago booked 4 for
--      재조립, which yields the assembly again or its painted cover.
--   6. This morning's short run on 사출기 2호 (ended, 2 defects, a mould
--      change) fills the day's production, defect and downtime lists.
--   7. 도장 부스 1호 is served through its second address (ipaddress2).
--      조립 라인 3호 belongs to another PC and never shows here.
--
-- Passwords are demo values only.


-- ---------------------------------------------------------------------------
-- Processes and equipment
-- ---------------------------------------------------------------------------

INSERT INTO B_PROCESS (process_code, process_name) VALUES
    ('P10', '사출'),
    ('P20', '도장'),
    ('P30', '조립');

INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, ipaddress, ipaddress2) VALUES
    ('E101', '사출기 1호 (350톤)', '10.10.1.21', ''),
    ('E102', '사출기 2호 (450톤)', '10.10.1.21', ''),
    ('E201', '도장 부스 1호',      '10.10.1.31', '10.10.1.21'),
    ('E301', '조립 라인 1호',      '10.10.1.21', ''),
    ('E302', '조립 라인 2호',      '10.10.1.21', ''),
    ('E303', '조립 라인 3호',      '10.10.1.99', '');

-- One row per product allowed on an equipment in a process.
INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code, product_code) VALUES
    ('E101', 'P10', 'SF-1001'),
    ('E101', 'P10', 'SF-1002'),
    ('E101', 'P10', 'SF-2001'),
    ('E102', 'P10', 'SF-1001'),
    ('E102', 'P10', 'SF-1002'),
    ('E102', 'P10', 'SF-2001'),
    ('E201', 'P20', 'SF-2002'),
    ('E301', 'P30', 'FG-1001'),
    ('E301', 'P30', 'FG-1002'),
    ('E302', 'P30', 'FG-1002'),
    ('E302', 'P30', 'FG-2001'),
    ('E303', 'P30', 'FG-1001'),
    ('E303', 'P30', 'FG-2001');


-- ---------------------------------------------------------------------------
-- Vehicle models, containers, product types
-- ---------------------------------------------------------------------------

-- Raw materials serve every model. They carry the common model 'CM0' because
-- the material grid joins every component to its model.
INSERT INTO B_CAR (car_code, car_name) VALUES
    ('SD1', '준중형 세단'),
    ('SV2', '중형 SUV'),
    ('CM0', '공용');

INSERT INTO B_PALETTE (palette_code, palette_name) VALUES
    ('PL01', '플라스틱 박스 (20EA)'),
    ('PL02', '철제 팔레트 (40EA)');

INSERT INTO B_PRODUCT_TYPE (product_type_code, product_type_name) VALUES
    ('FG', '완제품'),
    ('SF', '반제품'),
    ('RM', '원자재');


-- ---------------------------------------------------------------------------
-- Products
-- ---------------------------------------------------------------------------

INSERT INTO B_PRODUCT_MASTER
    (product_code, pumbun, eono, product_name, standard, car_code, type,
     product_type_code, unit_code, use_yn, GongJung_Test_Yn, palette_code, palette_ea, culha_pumbun)
VALUES
    -- finished products
    ('FG-1001', '82305-SD100', 'A', '도어 트림 ASSY (LH)', 'LH',        'SD1', '완제품', 'FG', 'EA', '1', '1', 'PL01', 20, '82305SD100'),
    ('FG-1002', '82306-SD100', 'A', '도어 트림 ASSY (RH)', 'RH',        'SD1', '완제품', 'FG', 'EA', '1', '0', 'PL01', 20, '82306SD100'),
    ('FG-2001', '84610-SV200', 'B', '센터 콘솔 ASSY',      'BLACK',     'SV2', '완제품', 'FG', 'EA', '1', '1', 'PL02', 40, '84610SV200'),
    -- semi-finished parts
    ('SF-1001', '82315-SD100', 'A', '도어 트림 패널 (LH)', 'PP 사출',   'SD1', '반제품', 'SF', 'EA', '1', '0', 'PL01', 20, ''),
    ('SF-1002', '82316-SD100', 'A', '도어 트림 패널 (RH)', 'PP 사출',   'SD1', '반제품', 'SF', 'EA', '1', '0', 'PL01', 20, ''),
    ('SF-2001', '84615-SV200', 'B', '콘솔 커버 (사출)',    'PP 사출',   'SV2', '반제품', 'SF', 'EA', '1', '0', 'PL02', 40, ''),
    ('SF-2002', '84616-SV200', 'B', '콘솔 커버 (도장)',    '무광 블랙', 'SV2', '반제품', 'SF', 'EA', '1', '1', 'PL02', 40, ''),
    -- raw materials
    ('RM-1001', 'PP-HG5400',   '',  'PP 수지 (블랙)',      '25kg/포',   'CM0', '원자재', 'RM', 'KG', '1', '0', '',     0,  ''),
    ('RM-1002', 'MB-BK200',    '',  '마스터배치 (블랙)',   '20kg/포',   'CM0', '원자재', 'RM', 'KG', '1', '0', '',     0,  ''),
    ('RM-2001', 'PT-MB710',    '',  '도료 (무광 블랙)',    '18L/캔',    'CM0', '원자재', 'RM', 'L',  '1', '0', '',     0,  ''),
    ('RM-3001', 'CL-0815',     '',  '트림 클립',           'Ø8 x 15',   'CM0', '원자재', 'RM', 'EA', '1', '0', '',     0,  ''),
    ('RM-3002', 'SC-M4x12',    '',  '태핑 스크류',         'M4 x 12',   'CM0', '원자재', 'RM', 'EA', '1', '0', '',     0,  ''),
    ('RM-3003', 'HG-2040',     '',  '콘솔 힌지',           '20 x 40',   'CM0', '원자재', 'RM', 'EA', '1', '0', '',     0,  '');


-- ---------------------------------------------------------------------------
-- Bills of material
-- ---------------------------------------------------------------------------
-- Each product the plant makes is a node. Its components are the nodes whose
-- high_bom_code is that node's bom_code. A semi-finished part appears as a
-- child of the finished product's node, and its own materials hang below it,
-- so the run of either finds exactly its direct components.
--
--   FG-1001 도어 트림 ASSY (LH) = SF-1001 x1 + 클립 x6 + 스크류 x4
--       SF-1001 도어 트림 패널 (LH) = PP 수지 0.45kg + 마스터배치 0.01kg
--   FG-1002 도어 트림 ASSY (RH) = SF-1002 x1 + 클립 x6 + 스크류 x4
--       SF-1002 도어 트림 패널 (RH) = PP 수지 0.45kg + 마스터배치 0.01kg
--   FG-2001 센터 콘솔 ASSY       = SF-2002 x1 + 힌지 x2 + 스크류 x6
--       SF-2002 콘솔 커버 (도장)   = SF-2001 x1 + 도료 0.05L
--           SF-2001 콘솔 커버 (사출) = PP 수지 0.6kg + 마스터배치 0.012kg

INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES
    ('BOM-FG1001',          NULL,                 'FG-1001', 1),
    ('BOM-FG1001-01',       'BOM-FG1001',         'SF-1001', 1),
    ('BOM-FG1001-01-01',    'BOM-FG1001-01',      'RM-1001', 0.45),
    ('BOM-FG1001-01-02',    'BOM-FG1001-01',      'RM-1002', 0.01),
    ('BOM-FG1001-02',       'BOM-FG1001',         'RM-3001', 6),
    ('BOM-FG1001-03',       'BOM-FG1001',         'RM-3002', 4),

    ('BOM-FG1002',          NULL,                 'FG-1002', 1),
    ('BOM-FG1002-01',       'BOM-FG1002',         'SF-1002', 1),
    ('BOM-FG1002-01-01',    'BOM-FG1002-01',      'RM-1001', 0.45),
    ('BOM-FG1002-01-02',    'BOM-FG1002-01',      'RM-1002', 0.01),
    ('BOM-FG1002-02',       'BOM-FG1002',         'RM-3001', 6),
    ('BOM-FG1002-03',       'BOM-FG1002',         'RM-3002', 4),

    ('BOM-FG2001',          NULL,                 'FG-2001', 1),
    ('BOM-FG2001-01',       'BOM-FG2001',         'SF-2002', 1),
    ('BOM-FG2001-01-01',    'BOM-FG2001-01',      'SF-2001', 1),
    ('BOM-FG2001-01-01-01', 'BOM-FG2001-01-01',   'RM-1001', 0.6),
    ('BOM-FG2001-01-01-02', 'BOM-FG2001-01-01',   'RM-1002', 0.012),
    ('BOM-FG2001-01-02',    'BOM-FG2001-01',      'RM-2001', 0.05),
    ('BOM-FG2001-02',       'BOM-FG2001',         'RM-3003', 2),
    ('BOM-FG2001-03',       'BOM-FG2001',         'RM-3002', 6);


-- ---------------------------------------------------------------------------
-- Employees
-- ---------------------------------------------------------------------------
-- out_date '' = current staff. 1009 has left and appears only in the
-- inspector picker, which lists everybody.

INSERT INTO B_EMPLOYEE (employee_no, employee_name, pwd, emp_power, out_date) VALUES
    ('1001', '김민수', '1234', 'A1B1C1D1E1F1G1', ''),
    ('1002', '이서연', '1234', 'A1B1',           ''),
    ('1003', '박지훈', '1234', 'A1B1',           ''),
    ('1004', '최유진', '1234', 'A1B1',           ''),
    ('1005', '정하은', '1234', 'A1B1C1',         ''),
    ('1006', '한도윤', '1234', 'A1B1C1',         ''),
    ('1009', '오승현', '1234', 'A1',             '2026-06-30');


-- ---------------------------------------------------------------------------
-- Defect, downtime and rework codes
-- ---------------------------------------------------------------------------

INSERT INTO B_PROCESSBAD (ProcessBad_code, PROCESSBAD_NAME) VALUES
    ('ER001', '미성형'),
    ('ER002', '웰드라인'),
    ('ER003', '버(Burr)'),
    ('ER004', '도장 흐름'),
    ('ER005', '이물'),
    ('ER006', '체결 불량'),
    ('ER007', '스크래치'),
    ('ER999', '재작업');

INSERT INTO B_PROCESSBAD1 (processbad_code, process_code) VALUES
    ('ER001', 'P10'),
    ('ER002', 'P10'),
    ('ER003', 'P10'),
    ('ER005', 'P10'),
    ('ER999', 'P10'),
    ('ER004', 'P20'),
    ('ER005', 'P20'),
    ('ER007', 'P20'),
    ('ER999', 'P20'),
    ('ER006', 'P30'),
    ('ER007', 'P30'),
    ('ER999', 'P30');

INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES
    ('BG01', '금형 교체'),
    ('BG02', '설비 고장'),
    ('BG03', '자재 대기'),
    ('BG04', '품질 점검'),
    ('BG05', '기타');

INSERT INTO B_REWORK (Rework_Code, Rework_Name) VALUES
    ('RW01', '사상 재작업'),
    ('RW02', '재도장'),
    ('RW03', '재조립');

-- FG-2001 has two settings for 재조립: the assembly itself, or the painted
-- cover recovered from it. The rework search shows such a defect once per
-- setting.
INSERT INTO B_REWORK_SETTING (product_code, rework_code, Re_Product_code, re_usage) VALUES
    ('SF-1001', 'RW01', 'SF-1001', 1),
    ('SF-1002', 'RW01', 'SF-1002', 1),
    ('SF-2001', 'RW01', 'SF-2001', 1),
    ('SF-2002', 'RW02', 'SF-2002', 1),
    ('FG-1001', 'RW03', 'FG-1001', 1),
    ('FG-1002', 'RW03', 'FG-1002', 1),
    ('FG-2001', 'RW03', 'FG-2001', 1),
    ('FG-2001', 'RW03', 'SF-2002', 1);


-- ---------------------------------------------------------------------------
-- Inspection items and standards
-- ---------------------------------------------------------------------------

INSERT INTO B_TESTLIST_TYPE (testlist_type_code, testlist_type_name) VALUES
    ('T01', '외관검사'),
    ('T02', '치수검사'),
    ('T03', '기능검사');

INSERT INTO B_TESTLIST (testlist_code, testlist_name, testlist_type_code) VALUES
    ('A001', '스크래치/찍힘', 'T01'),
    ('A002', '도장 상태',     'T01'),
    ('A003', '색상 이색',     'T01'),
    ('D001', '전장 길이',     'T02'),
    ('D002', '체결 홀 간격',  'T02'),
    ('F001', '클립 체결력',   'T03'),
    ('F002', '힌지 개폐력',   'T03');

-- Process inspection items of the products that need it, with hourly rates.
INSERT INTO B_PRODUCT_TESTLIST (product_code, testlist_type_code, testlist_code, TestList_Price, last_date, user_id) VALUES
    ('FG-1001', 'T01', 'A001', 12000, '2026-01-05', '1005'),
    ('FG-1001', 'T02', 'D001', 15000, '2026-01-05', '1005'),
    ('FG-1001', 'T03', 'F001', 18000, '2026-01-05', '1005'),
    ('FG-2001', 'T01', 'A001', 12000, '2026-02-02', '1005'),
    ('FG-2001', 'T01', 'A003', 12000, '2026-02-02', '1005'),
    ('FG-2001', 'T03', 'F002', 18000, '2026-02-02', '1006'),
    ('SF-2002', 'T01', 'A002', 13500, '2026-02-02', '1006'),
    ('SF-2002', 'T01', 'A003', 12000, '2026-02-02', '1006');

-- Article inspection standards. The old FG-1001 standard is out of use. The
-- picture lies on the plant's picture share; the demo's conf.ini maps that
-- share to db/demo-pictures.
INSERT INTO Q_CHOJUNGJONGTEST_STD (process_test_num, product_code, reg_yn, path) VALUES
    ('QS-2601-001', 'FG-1001', '0', ''),
    ('QS-2603-001', 'FG-1001', '1', '\\picserver\pictures\FG-1001.png'),
    ('QS-2603-002', 'FG-2001', '1', ''),
    ('QS-2603-003', 'SF-2002', '1', '');

INSERT INTO Q_CHOJUNGJONGTEST_STD_SUB
    (process_test_num, process_test_num_sub, testlist_code, spec_std, spec_min, spec_max,
     spec_unit, process_test_gu, process_siryo_su, sortby)
VALUES
    ('QS-2601-001', 'QS-2601-001-01', 'D001', '812.0 ± 0.8', '811.2', '812.8', 'mm', '버니어캘리퍼스', 3, 1),
    ('QS-2603-001', 'QS-2603-001-01', 'D001', '812.0 ± 0.5', '811.5', '812.5', 'mm', '버니어캘리퍼스', 3, 1),
    ('QS-2603-001', 'QS-2603-001-02', 'D002', '120.0 ± 0.3', '119.7', '120.3', 'mm', '버니어캘리퍼스', 3, 2),
    ('QS-2603-001', 'QS-2603-001-03', 'F001', '40 ~ 60 N',   '40',    '60',    'N',  '푸시풀 게이지', 3, 3),
    ('QS-2603-002', 'QS-2603-002-01', 'D001', '350.0 ± 0.5', '349.5', '350.5', 'mm', '버니어캘리퍼스', 3, 1),
    ('QS-2603-002', 'QS-2603-002-02', 'F002', '15 ~ 25 N',   '15',    '25',    'N',  '푸시풀 게이지', 3, 2),
    ('QS-2603-003', 'QS-2603-003-01', 'A002', '광택도 5 ~ 12 GU', '5', '12',   'GU', '광택계',         3, 1);


-- ---------------------------------------------------------------------------
-- Material and semi-finished lots in stock
-- ---------------------------------------------------------------------------
-- Receipts only (CULGO_SU 0). JEGO_SU runs per product in date order, all
-- lots together. A lot's stock is its receipts less its issues, which the lot
-- picker sums per lot up to today. Purchased materials come in as '자재입고'.
-- The semi-finished lots were received from earlier runs as '재공품추가'
-- (SF-2002 needs process inspection, so its lots carry the inspection's
-- 'yyyyMMdd/process' form).

INSERT INTO S_PRODUCT_STORE
    (IPGO_NO, IPGO_NO_SUB, IPGO_SU, CULGO_SU, PRODUCT_CODE, CULGO_TYPE, lot_no, JEGO_SU, REG_DATE, last_date, last_time, user_id)
VALUES
    -- PP 수지 (kg)
    ('IN{D-37:yyMMdd}001', 'IN{D-37:yyMMdd}001001', 500,  0, 'RM-1001', '자재입고',   'PP-{D-37:yyMMdd}-01',  500,  '{D-37}', '{D-37}', '091500', ''),
    ('IN{D-22:yyMMdd}001', 'IN{D-22:yyMMdd}001001', 500,  0, 'RM-1001', '자재입고',   'PP-{D-22:yyMMdd}-02',  1000, '{D-22}', '{D-22}', '100200', ''),
    ('IN{D-9:yyMMdd}001', 'IN{D-9:yyMMdd}001001', 250,  0, 'RM-1001', '자재입고',   'PP-{D-9:yyMMdd}-03',  1250, '{D-9}', '{D-9}', '093000', ''),
    -- 마스터배치 (kg)
    ('IN{D-41:yyMMdd}001', 'IN{D-41:yyMMdd}001001', 20,   0, 'RM-1002', '자재입고',   'MB-{D-41:yyMMdd}-01',  20,   '{D-41}', '{D-41}', '090000', ''),
    ('IN{D-11:yyMMdd}001', 'IN{D-11:yyMMdd}001001', 25,   0, 'RM-1002', '자재입고',   'MB-{D-11:yyMMdd}-02',  45,   '{D-11}', '{D-11}', '090000', ''),
    -- 도료 (L)
    ('IN{D-32:yyMMdd}001', 'IN{D-32:yyMMdd}001001', 36,   0, 'RM-2001', '자재입고',   'PT-{D-32:yyMMdd}-01',  36,   '{D-32}', '{D-32}', '140000', ''),
    ('IN{D-7:yyMMdd}001', 'IN{D-7:yyMMdd}001001', 54,   0, 'RM-2001', '자재입고',   'PT-{D-7:yyMMdd}-02',  90,   '{D-7}', '{D-7}', '140000', ''),
    -- 트림 클립: the first lot is small, so a run of 50 assemblies (300 clips) splits
    ('IN{D-27:yyMMdd}001', 'IN{D-27:yyMMdd}001001', 200,  0, 'RM-3001', '자재입고',   'CL-{D-27:yyMMdd}-01',  200,  '{D-27}', '{D-27}', '101000', ''),
    ('IN{D-11:yyMMdd}002', 'IN{D-11:yyMMdd}002001', 1000, 0, 'RM-3001', '자재입고',   'CL-{D-11:yyMMdd}-02',  1200, '{D-11}', '{D-11}', '101000', ''),
    ('IN{D-2:yyMMdd}001', 'IN{D-2:yyMMdd}001001', 2000, 0, 'RM-3001', '자재입고',   'CL-{D-2:yyMMdd}-03',  3200, '{D-2}', '{D-2}', '101000', ''),
    -- 태핑 스크류
    ('IN{D-41:yyMMdd}002', 'IN{D-41:yyMMdd}002001', 5000, 0, 'RM-3002', '자재입고',   'SC-{D-41:yyMMdd}-01',  5000, '{D-41}', '{D-41}', '103000', ''),
    ('IN{D-10:yyMMdd}001', 'IN{D-10:yyMMdd}001001', 5000, 0, 'RM-3002', '자재입고',   'SC-{D-10:yyMMdd}-02',  10000,'{D-10}', '{D-10}', '103000', ''),
    -- 콘솔 힌지
    ('IN{D-24:yyMMdd}001', 'IN{D-24:yyMMdd}001001', 300,  0, 'RM-3003', '자재입고',   'HG-{D-24:yyMMdd}-01',  300,  '{D-24}', '{D-24}', '110000', ''),
    ('IN{D-4:yyMMdd}001', 'IN{D-4:yyMMdd}001001', 500,  0, 'RM-3003', '자재입고',   'HG-{D-4:yyMMdd}-02',  800,  '{D-4}', '{D-4}', '110000', ''),
    -- 도어 트림 패널 (LH)
    ('{D-4:yyyyMMdd}001', '{D-4:yyyyMMdd}001001', 120,  0, 'SF-1001', '재공품추가', 'DPL-{D-4:yyMMdd}',    120,  '{D-4}', '{D-4}', '173000', ''),
    ('{D-2:yyyyMMdd}001', '{D-2:yyyyMMdd}001001', 80,   0, 'SF-1001', '재공품추가', 'DPL-{D-2:yyMMdd}',    200,  '{D-2}', '{D-2}', '172000', ''),
    -- 도어 트림 패널 (RH)
    ('{D-3:yyyyMMdd}001', '{D-3:yyyyMMdd}001001', 100,  0, 'SF-1002', '재공품추가', 'DPR-{D-3:yyMMdd}',    100,  '{D-3}', '{D-3}', '171500', ''),
    ('{D-1:yyyyMMdd}001', '{D-1:yyyyMMdd}001001', 60,   0, 'SF-1002', '재공품추가', 'DPR-{D-1:yyMMdd}',    160,  '{D-1}', '{D-1}', '171000', ''),
    -- 콘솔 커버 (사출)
    ('{D-5:yyyyMMdd}001', '{D-5:yyyyMMdd}001001', 150,  0, 'SF-2001', '재공품추가', 'CCV-{D-5:yyMMdd}',    150,  '{D-5}', '{D-5}', '170000', ''),
    ('{D-2:yyyyMMdd}002', '{D-2:yyyyMMdd}002001', 100,  0, 'SF-2001', '재공품추가', 'CCV-{D-2:yyMMdd}',    250,  '{D-2}', '{D-2}', '174500', ''),
    -- 콘솔 커버 (도장)
    ('{D-3:yyyyMMdd}002', '{D-3:yyyyMMdd}002001', 90,   0, 'SF-2002', '재공품추가', '{D-3:yyyyMMdd}/P20',  90,   '{D-3}', '{D-3}', '180000', ''),
    ('{D-1:yyyyMMdd}002', '{D-1:yyyyMMdd}002001', 70,   0, 'SF-2002', '재공품추가', '{D-1:yyyyMMdd}/P20',  160,  '{D-1}', '{D-1}', '180500', '');


-- ---------------------------------------------------------------------------
-- Registered work orders of the demo day
-- ---------------------------------------------------------------------------
-- As the terminal registers them: status '1', day shift, no quantities yet
-- (Qty and Bad_Qty NULL). Order ...005 is on the other PC's line.

INSERT INTO B_JAKUPJISI_MASTER
    (prod_no, seq, process_code, jisi_date, equipment_code, cproduct_code, product_code, pumbun,
     palette_code, Plan_Qty, order_qty, end_yn, employee_Su, employee, employee_No, Bom_Code,
     Juya_Gubun, jisi_time, sunbun, last_date, last_time, user_id)
VALUES
    ('{D:yyyyMMdd}001', '{D:yyyyMMdd}001001', 'P10', '{D}', 'E101', 'SF-1001', 'SF-1001', '82315-SD100',
     '', 0, 100, '1', 1, '', '1002', '', '1', '', '1', '{D}', '073000', ''),
    ('{D:yyyyMMdd}002', '{D:yyyyMMdd}002001', 'P20', '{D}', 'E201', 'SF-2002', 'SF-2002', '84616-SV200',
     '', 0, 60,  '1', 1, '', '1003', '', '1', '', '1', '{D}', '073200', ''),
    ('{D:yyyyMMdd}003', '{D:yyyyMMdd}003001', 'P30', '{D}', 'E301', 'FG-1001', 'FG-1001', '82305-SD100',
     '', 0, 50,  '1', 2, '', '1004', '', '1', '', '1', '{D}', '073500', ''),
    ('{D:yyyyMMdd}004', '{D:yyyyMMdd}004001', 'P30', '{D}', 'E302', 'FG-1002', 'FG-1002', '82306-SD100',
     '', 0, 50,  '1', 1, '', '',     '', '1', '', '1', '{D}', '074000', ''),
    ('{D:yyyyMMdd}005', '{D:yyyyMMdd}005001', 'P30', '{D}', 'E303', 'FG-2001', 'FG-2001', '84610-SV200',
     '', 0, 40,  '1', 1, '', '',     '', '1', '', '1', '{D}', '074500', '');


-- ---------------------------------------------------------------------------
-- Yesterday's runs that are still open
-- ---------------------------------------------------------------------------
-- ...003 on 사출기 2호 was started and stopped after 95 minutes ('5'); its run
-- keeps no quantities. ...004 on 도장 부스 1호 ended with 55 good and 5 bad
-- pieces and waits for process inspection ('3'): its materials are issued,
-- its receipts wait for the inspection, and its 3 'ER999' pieces wait for
-- rework.

INSERT INTO B_JAKUPJISI_MASTER
    (prod_no, seq, process_code, jisi_date, equipment_code, cproduct_code, product_code, pumbun,
     palette_code, Plan_Qty, order_qty, end_yn, employee_Su, employee, employee_No, Bom_Code,
     Juya_Gubun, jisi_time, sunbun, Qty, Bad_Qty, last_date, last_time, user_id)
VALUES
    ('{D-1:yyyyMMdd}003', '{D-1:yyyyMMdd}003001', 'P10', '{D-1}', 'E102', 'SF-1002', 'SF-1002', '82316-SD100',
     '', 0, 80,  '5', 1, '', '1002', '', '1', '', '1', NULL, NULL, '{D-1}', '071500', ''),
    ('{D-1:yyyyMMdd}004', '{D-1:yyyyMMdd}004001', 'P20', '{D-1}', 'E201', 'SF-2002', 'SF-2002', '84616-SV200',
     '', 0, 60,  '3', 1, '', '1003', '', '1', '', '1', 55, 5, '{D-1}', '071800', '');

INSERT INTO P_SANGSAN_MASTER
    (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, Product_Code,
     JisiQty, Qty, Bad_Qty, Sdate, Edate, Stime, Etime, Min, JISI_DATE, jakup_Date,
     employee_Su, employee_No, lot_no, Last_date, Last_time, User_id)
VALUES
    ('{D-1:yyyyMMdd}003', '{D-1:yyyyMMdd}003001', '{D-1:yyyyMMdd}003', '{D-1:yyyyMMdd}003001', 'P10', 'E102', 'SF-1002',
     80, 0,  0, '{D-1}', '',      '13:00', '',      95,  '{D-1}', '{D-1}', 1, '1002', NULL,               '{D-1}', '143500', ''),
    ('{D-1:yyyyMMdd}004', '{D-1:yyyyMMdd}004001', '{D-1:yyyyMMdd}004', '{D-1:yyyyMMdd}004001', 'P20', 'E201', 'SF-2002',
     60, 55, 5, '{D-1}', '{D-1}', '08:00', '11:30', 210, '{D-1}', '{D-1}', 1, '1003', 'CCP-{D-1:yyMMdd}', '{D-1}', '113000', '');

-- The painted run's material issues: 60 covers at 1 each and 60 x 0.05 L of paint.
INSERT INTO S_PRODUCT_STORE
    (CULGO_NO, CULGO_NO_SUB, IPGO_SU, CULGO_SU, PRODUCT_CODE, CULGO_TYPE, lot_no, JEGO_SU, REG_DATE, last_date, last_time, user_id)
VALUES
    ('{D-1:yyyyMMdd}004', '{D-1:yyyyMMdd}004001', 0, 60, 'SF-2001', '재공품소모', 'CCV-{D-5:yyMMdd}',   190, '{D-1}', '{D-1}', '113000', ''),
    ('{D-1:yyyyMMdd}004', '{D-1:yyyyMMdd}004002', 0, 3,  'RM-2001', '재공품소모', 'PT-{D-32:yyMMdd}-01', 87,  '{D-1}', '{D-1}', '113000', '');

INSERT INTO S_LOT_HISTORY
    (ipgo_no_sub, ipgo_product_code, culgo_no_sub, culgo_product_code, lot_no, culgo_lot_no,
     process_code, equipment_code, reg_date)
VALUES
    ('{D-1:yyyyMMdd}004001', 'SF-2002', '', 'SF-2001', 'CCP-{D-1:yyMMdd}', 'CCV-{D-5:yyMMdd}',   'P20', 'E201', '{D-1}'),
    ('{D-1:yyyyMMdd}004001', 'SF-2002', '', 'RM-2001', 'CCP-{D-1:yyMMdd}', 'PT-{D-32:yyMMdd}-01', 'P20', 'E201', '{D-1}');


-- ---------------------------------------------------------------------------
-- Ended runs the rework and the day's lists show
-- ---------------------------------------------------------------------------
-- Two days ago 조립 라인 2호 assembled 30 consoles (FG-2001) and booked 4 for
-- rework; the order was inspected and is done. Early this morning 사출기 2호
-- ran a short batch of RH panels before the stopped order's mould went back
-- in: ended with 38 good and 2 bad pieces, after a 10-minute mould change, so
-- the day's defect, downtime and production lists have a run of their own. It
-- was the day's first run (001001): the runs the road starts are numbered from
-- 002001. The stock movements of both are left out: no lot list of the road
-- reads them.

INSERT INTO B_JAKUPJISI_MASTER
    (prod_no, seq, process_code, jisi_date, equipment_code, cproduct_code, product_code, pumbun,
     palette_code, Plan_Qty, order_qty, end_yn, employee_Su, employee, employee_No, Bom_Code,
     Juya_Gubun, jisi_time, sunbun, Qty, Bad_Qty, last_date, last_time, user_id)
VALUES
    ('{D-2:yyyyMMdd}003', '{D-2:yyyyMMdd}003001', 'P30', '{D-2}', 'E302', 'FG-2001', 'FG-2001', '84610-SV200',
     '', 0, 30,  '4', 1, '', '1004', '', '1', '', '1', 26, 4, '{D-2}', '163000', ''),
    ('{D:yyyyMMdd}006', '{D:yyyyMMdd}006001', 'P10', '{D}', 'E102', 'SF-1002', 'SF-1002', '82316-SD100',
     '', 0, 40,  '4', 1, '', '1002', '', '1', '', '1', 38, 2, '{D}', '065000', '');

INSERT INTO P_SANGSAN_MASTER
    (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, Product_Code,
     JisiQty, Qty, Bad_Qty, Sdate, Edate, Stime, Etime, Min, JISI_DATE, jakup_Date,
     employee_Su, employee_No, lot_no, Last_date, Last_time, User_id)
VALUES
    ('{D-2:yyyyMMdd}003', '{D-2:yyyyMMdd}003001', '{D-2:yyyyMMdd}003', '{D-2:yyyyMMdd}003001', 'P30', 'E302', 'FG-2001',
     30, 26, 4, '{D-2}', '{D-2}', '13:00', '16:20', 200, '{D-2}', '{D-2}', 1, '1004', 'CAS-{D-2:yyMMdd}', '{D-2}', '162000', ''),
    ('{D:yyyyMMdd}006', '{D:yyyyMMdd}006001', '{D:yyyyMMdd}001', '{D:yyyyMMdd}001001', 'P10', 'E102', 'SF-1002',
     40, 38, 2, '{D}', '{D}', '06:00', '06:50', 50, '{D}', '{D}', 1, '1002', 'DPR-{D:yyMMdd}', '{D}', '065000', '');

-- The defects of yesterday's painted run and of the two ended runs.
INSERT INTO P_BADQTY
    (Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, Process_Code, EquipMent_Code,
     Bigo, Product_code, Employee_no, Last_Date, Last_Time, User_Id, Rework_Chk)
VALUES
    ('{D-1:yyyyMMdd}004', '{D-1:yyyyMMdd}004001', '{D-1:yyyyMMdd}004', '{D-1:yyyyMMdd}004001', 'ER999', 3, 'P20', 'E201',
     '', 'SF-2002', '1003', '{D-1}', '102000', '', NULL),
    ('{D-1:yyyyMMdd}004', '{D-1:yyyyMMdd}004001', '{D-1:yyyyMMdd}004', '{D-1:yyyyMMdd}004001', 'ER004', 2, 'P20', 'E201',
     '', 'SF-2002', '1003', '{D-1}', '104500', '', NULL),
    ('{D-2:yyyyMMdd}003', '{D-2:yyyyMMdd}003001', '{D-2:yyyyMMdd}003', '{D-2:yyyyMMdd}003001', 'ER999', 4, 'P30', 'E302',
     '', 'FG-2001', '1004', '{D-2}', '161500', '', NULL),
    ('{D:yyyyMMdd}006', '{D:yyyyMMdd}006001', '{D:yyyyMMdd}001', '{D:yyyyMMdd}001001', 'ER001', 1, 'P10', 'E102',
     '첫 쇼트', 'SF-1002', '1002', '{D}', '062000', '', NULL),
    ('{D:yyyyMMdd}006', '{D:yyyyMMdd}006001', '{D:yyyyMMdd}001', '{D:yyyyMMdd}001001', 'ER003', 1, 'P10', 'E102',
     '', 'SF-1002', '1002', '{D}', '064000', '', NULL);

INSERT INTO P_BIGADONG
    (Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, employee_su, Min, EquipMent_Code, Bigo,
     Biga_date, Stime, Etime, Last_Date, Last_Time, User_Id)
VALUES
    ('{D:yyyyMMdd}006', '{D:yyyyMMdd}006001', '{D:yyyyMMdd}001', '{D:yyyyMMdd}001001', 'BG01', 1, 10, 'E102', '',
     '{D}', NULL, NULL, '{D}', '065000', '');
