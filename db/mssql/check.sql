-- Checks the plant's existing SQL Server database against what the shop-floor terminal needs.
-- Run it in that database (sqlcmd -d <database> -i check.sql, or in a query window); it reads the
-- catalog only and changes nothing. It returns one list of findings: each row names what was
-- looked at, the object and what it means for the terminal. Rows marked 'info' describe the
-- database; every other row wants a decision by the administrator.
--
-- What it looks at:
--   collation    the database's and every text column's: the terminal compares codes and flags
--                without regard to case, and joins text columns of different tables; and the
--                SQL collations (SQL_...) of the varchar codes it looks up: it sends every text
--                parameter as nvarchar, and under a SQL collation the server converts the column
--                to compare, so a seek on its index becomes a scan of the whole index
--   missing      tables and columns the terminal's statements name
--   type         char(n) texts (returned padded with blanks, so the terminal's compare of a
--                product type with "완제품" fails), texts too short for what the terminal writes,
--                Korean text in varchar of a non-Korean code page, quantities that keep fewer
--                than 6 decimals or fewer than 12 whole digits, numbers kept as text, idx without
--                IDENTITY
--   index        every index of indexes.sql, matched by its key columns (any name)
--   duplicate    rows that a unique key of indexes.sql forbids (two rows of one run's defect
--                code, say): the key cannot be built over them
--   trigger      triggers on the terminal's tables: they run inside every save, and their
--                failures and row counts become the save's
--   isolation    read-committed snapshot and snapshot isolation settings

SET NOCOUNT ON;

DECLARE @expected TABLE (tbl sysname NOT NULL, col sysname NOT NULL, kind varchar(10) NOT NULL);
-- kind: code, ntext (Korean text), day, dayvar (a day that may be empty), time, frac (quantity
-- with a fraction), whole (whole quantity), int (count), identity
INSERT INTO @expected (tbl, col, kind) VALUES
    (N'B_PROCESS', N'process_code', 'code'),
    (N'B_PROCESS', N'process_name', 'ntext'),
    (N'B_EQUIPMENT', N'equipment_code', 'code'),
    (N'B_EQUIPMENT', N'equipment_name', 'ntext'),
    (N'B_EQUIPMENT', N'ipaddress', 'code'),
    (N'B_EQUIPMENT', N'ipaddress2', 'code'),
    (N'B_EQUIPMENT', N'ip_address', 'code'),
    (N'B_EQUIPMENT_TIME', N'equipment_code', 'code'),
    (N'B_EQUIPMENT_TIME', N'process_code', 'code'),
    (N'B_EQUIPMENT_TIME', N'product_code', 'code'),
    (N'B_CAR', N'car_code', 'code'),
    (N'B_CAR', N'car_name', 'ntext'),
    (N'B_PALETTE', N'palette_code', 'code'),
    (N'B_PALETTE', N'palette_name', 'ntext'),
    (N'B_PRODUCT_TYPE', N'product_type_code', 'code'),
    (N'B_PRODUCT_TYPE', N'product_type_name', 'ntext'),
    (N'B_PRODUCT_MASTER', N'product_code', 'code'),
    (N'B_PRODUCT_MASTER', N'pumbun', 'code'),
    (N'B_PRODUCT_MASTER', N'eono', 'code'),
    (N'B_PRODUCT_MASTER', N'product_name', 'ntext'),
    (N'B_PRODUCT_MASTER', N'standard', 'ntext'),
    (N'B_PRODUCT_MASTER', N'car_code', 'code'),
    (N'B_PRODUCT_MASTER', N'type', 'ntext'),
    (N'B_PRODUCT_MASTER', N'product_type_code', 'code'),
    (N'B_PRODUCT_MASTER', N'unit_code', 'ntext'),
    (N'B_PRODUCT_MASTER', N'use_yn', 'code'),
    (N'B_PRODUCT_MASTER', N'GongJung_Test_Yn', 'code'),
    (N'B_PRODUCT_MASTER', N'palette_code', 'code'),
    (N'B_PRODUCT_MASTER', N'palette_ea', 'int'),
    (N'B_PRODUCT_MASTER', N'culha_pumbun', 'code'),
    (N'B_BOM', N'bom_code', 'code'),
    (N'B_BOM', N'high_bom_code', 'code'),
    (N'B_BOM', N'product_code', 'code'),
    (N'B_BOM', N'usage', 'frac'),
    (N'B_EMPLOYEE', N'idx', 'identity'),
    (N'B_EMPLOYEE', N'employee_no', 'code'),
    (N'B_EMPLOYEE', N'employee_name', 'ntext'),
    (N'B_EMPLOYEE', N'pwd', 'code'),
    (N'B_EMPLOYEE', N'emp_power', 'code'),
    (N'B_EMPLOYEE', N'out_date', 'dayvar'),
    (N'B_PROCESSBAD', N'ProcessBad_code', 'code'),
    (N'B_PROCESSBAD', N'PROCESSBAD_NAME', 'ntext'),
    (N'B_PROCESSBAD1', N'processbad_code', 'code'),
    (N'B_PROCESSBAD1', N'process_code', 'code'),
    (N'B_BIGADONG', N'bigadong_code', 'code'),
    (N'B_BIGADONG', N'bigadong_name', 'ntext'),
    (N'B_REWORK', N'Rework_Code', 'code'),
    (N'B_REWORK', N'Rework_Name', 'ntext'),
    (N'B_REWORK_SETTING', N'product_code', 'code'),
    (N'B_REWORK_SETTING', N'rework_code', 'code'),
    (N'B_REWORK_SETTING', N'Re_Product_code', 'code'),
    (N'B_REWORK_SETTING', N're_usage', 'frac'),
    (N'B_TESTLIST_TYPE', N'testlist_type_code', 'code'),
    (N'B_TESTLIST_TYPE', N'testlist_type_name', 'ntext'),
    (N'B_TESTLIST', N'testlist_code', 'code'),
    (N'B_TESTLIST', N'testlist_name', 'ntext'),
    (N'B_TESTLIST', N'testlist_type_code', 'code'),
    (N'B_PRODUCT_TESTLIST', N'idx', 'identity'),
    (N'B_PRODUCT_TESTLIST', N'product_code', 'code'),
    (N'B_PRODUCT_TESTLIST', N'testlist_type_code', 'code'),
    (N'B_PRODUCT_TESTLIST', N'testlist_code', 'code'),
    (N'B_PRODUCT_TESTLIST', N'TestList_Price', 'frac'),
    (N'B_PRODUCT_TESTLIST', N'last_date', 'day'),
    (N'B_PRODUCT_TESTLIST', N'user_id', 'code'),
    (N'Q_CHOJUNGJONGTEST_STD', N'process_test_num', 'code'),
    (N'Q_CHOJUNGJONGTEST_STD', N'product_code', 'code'),
    (N'Q_CHOJUNGJONGTEST_STD', N'reg_yn', 'code'),
    (N'Q_CHOJUNGJONGTEST_STD', N'path', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_STD_SUB', N'process_test_num_sub', 'code'),
    (N'Q_CHOJUNGJONGTEST_STD_SUB', N'process_test_num', 'code'),
    (N'Q_CHOJUNGJONGTEST_STD_SUB', N'testlist_code', 'code'),
    (N'Q_CHOJUNGJONGTEST_STD_SUB', N'spec_std', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_STD_SUB', N'spec_min', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_STD_SUB', N'spec_max', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_STD_SUB', N'spec_unit', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_STD_SUB', N'process_test_gu', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_STD_SUB', N'process_siryo_su', 'frac'),
    (N'Q_CHOJUNGJONGTEST_STD_SUB', N'sortby', 'int'),
    (N'S_BARCODE', N'barcode_seq', 'code'),
    (N'S_BARCODE', N'p_date', 'day'),
    (N'B_JAKUPJISI_MASTER', N'prod_no', 'code'),
    (N'B_JAKUPJISI_MASTER', N'seq', 'code'),
    (N'B_JAKUPJISI_MASTER', N'process_code', 'code'),
    (N'B_JAKUPJISI_MASTER', N'jisi_date', 'day'),
    (N'B_JAKUPJISI_MASTER', N'equipment_code', 'code'),
    (N'B_JAKUPJISI_MASTER', N'cproduct_code', 'code'),
    (N'B_JAKUPJISI_MASTER', N'product_code', 'code'),
    (N'B_JAKUPJISI_MASTER', N'pumbun', 'code'),
    (N'B_JAKUPJISI_MASTER', N'palette_code', 'code'),
    (N'B_JAKUPJISI_MASTER', N'Plan_Qty', 'whole'),
    (N'B_JAKUPJISI_MASTER', N'order_qty', 'whole'),
    (N'B_JAKUPJISI_MASTER', N'end_yn', 'code'),
    (N'B_JAKUPJISI_MASTER', N'employee_Su', 'int'),
    (N'B_JAKUPJISI_MASTER', N'employee', 'ntext'),
    (N'B_JAKUPJISI_MASTER', N'employee_No', 'code'),
    (N'B_JAKUPJISI_MASTER', N'Bom_Code', 'code'),
    (N'B_JAKUPJISI_MASTER', N'Juya_Gubun', 'code'),
    (N'B_JAKUPJISI_MASTER', N'jisi_time', 'time'),
    (N'B_JAKUPJISI_MASTER', N'sunbun', 'code'),
    (N'B_JAKUPJISI_MASTER', N'Jakup_Num', 'code'),
    (N'B_JAKUPJISI_MASTER', N'Qty', 'whole'),
    (N'B_JAKUPJISI_MASTER', N'Bad_Qty', 'whole'),
    (N'B_JAKUPJISI_MASTER', N'last_date', 'day'),
    (N'B_JAKUPJISI_MASTER', N'last_time', 'time'),
    (N'B_JAKUPJISI_MASTER', N'user_id', 'code'),
    (N'P_SANGSAN_MASTER', N'idx', 'identity'),
    (N'P_SANGSAN_MASTER', N'Prod_no', 'code'),
    (N'P_SANGSAN_MASTER', N'Seq', 'code'),
    (N'P_SANGSAN_MASTER', N'Op_Seq', 'code'),
    (N'P_SANGSAN_MASTER', N'Op_Seq_sub', 'code'),
    (N'P_SANGSAN_MASTER', N'Process_Code', 'code'),
    (N'P_SANGSAN_MASTER', N'Equipment_Code', 'code'),
    (N'P_SANGSAN_MASTER', N'Product_Code', 'code'),
    (N'P_SANGSAN_MASTER', N'JisiQty', 'frac'),
    (N'P_SANGSAN_MASTER', N'Qty', 'whole'),
    (N'P_SANGSAN_MASTER', N'Bad_Qty', 'whole'),
    (N'P_SANGSAN_MASTER', N'Sdate', 'day'),
    (N'P_SANGSAN_MASTER', N'Stime', 'time'),
    (N'P_SANGSAN_MASTER', N'Edate', 'dayvar'),
    (N'P_SANGSAN_MASTER', N'Etime', 'time'),
    (N'P_SANGSAN_MASTER', N'Min', 'int'),
    (N'P_SANGSAN_MASTER', N'StopDate', 'dayvar'),
    (N'P_SANGSAN_MASTER', N'StopTime', 'time'),
    (N'P_SANGSAN_MASTER', N'JISI_DATE', 'day'),
    (N'P_SANGSAN_MASTER', N'jakup_Date', 'day'),
    (N'P_SANGSAN_MASTER', N'employee_Su', 'int'),
    (N'P_SANGSAN_MASTER', N'employee_No', 'code'),
    (N'P_SANGSAN_MASTER', N'lot_no', 'ntext'),
    (N'P_SANGSAN_MASTER', N'Sangsan_Bigo', 'ntext'),
    (N'P_SANGSAN_MASTER', N'Equipment_History', 'ntext'),
    (N'P_SANGSAN_MASTER', N'Equipment_bigo', 'ntext'),
    (N'P_SANGSAN_MASTER', N'Temperature', 'ntext'),
    (N'P_SANGSAN_MASTER', N'Humidity', 'ntext'),
    (N'P_SANGSAN_MASTER', N'DewPoint', 'ntext'),
    (N'P_SANGSAN_MASTER', N'Last_date', 'day'),
    (N'P_SANGSAN_MASTER', N'Last_time', 'time'),
    (N'P_SANGSAN_MASTER', N'User_id', 'code'),
    (N'P_BADQTY', N'idx', 'identity'),
    (N'P_BADQTY', N'Prod_No', 'code'),
    (N'P_BADQTY', N'Seq', 'code'),
    (N'P_BADQTY', N'Op_seq', 'code'),
    (N'P_BADQTY', N'Op_seq_sub', 'code'),
    (N'P_BADQTY', N'ProcessBad_code', 'code'),
    (N'P_BADQTY', N'Bad_Qty', 'whole'),
    (N'P_BADQTY', N'Process_Code', 'code'),
    (N'P_BADQTY', N'EquipMent_Code', 'code'),
    (N'P_BADQTY', N'Bigo', 'ntext'),
    (N'P_BADQTY', N'Product_code', 'code'),
    (N'P_BADQTY', N'Employee_no', 'code'),
    (N'P_BADQTY', N'Last_Date', 'day'),
    (N'P_BADQTY', N'Last_Time', 'time'),
    (N'P_BADQTY', N'User_Id', 'code'),
    (N'P_BADQTY', N'Rework_Chk', 'code'),
    (N'P_BIGADONG', N'idx', 'identity'),
    (N'P_BIGADONG', N'Prod_No', 'code'),
    (N'P_BIGADONG', N'Seq', 'code'),
    (N'P_BIGADONG', N'Op_seq', 'code'),
    (N'P_BIGADONG', N'Op_seq_sub', 'code'),
    (N'P_BIGADONG', N'bigadong_code', 'code'),
    (N'P_BIGADONG', N'employee_su', 'int'),
    (N'P_BIGADONG', N'Min', 'int'),
    (N'P_BIGADONG', N'EquipMent_Code', 'code'),
    (N'P_BIGADONG', N'Bigo', 'ntext'),
    (N'P_BIGADONG', N'Biga_date', 'day'),
    (N'P_BIGADONG', N'Stime', 'time'),
    (N'P_BIGADONG', N'Etime', 'time'),
    (N'P_BIGADONG', N'Last_Date', 'day'),
    (N'P_BIGADONG', N'Last_Time', 'time'),
    (N'P_BIGADONG', N'User_Id', 'code'),
    (N'S_PRODUCT_STORE', N'idx', 'identity'),
    (N'S_PRODUCT_STORE', N'IPGO_NO', 'code'),
    (N'S_PRODUCT_STORE', N'IPGO_NO_SUB', 'code'),
    (N'S_PRODUCT_STORE', N'IPGO_SU', 'frac'),
    (N'S_PRODUCT_STORE', N'CULGO_NO', 'code'),
    (N'S_PRODUCT_STORE', N'CULGO_NO_SUB', 'code'),
    (N'S_PRODUCT_STORE', N'CULGO_SU', 'frac'),
    (N'S_PRODUCT_STORE', N'PRODUCT_CODE', 'code'),
    (N'S_PRODUCT_STORE', N'CULGO_TYPE', 'ntext'),
    (N'S_PRODUCT_STORE', N'lot_no', 'ntext'),
    (N'S_PRODUCT_STORE', N'JEGO_SU', 'frac'),
    (N'S_PRODUCT_STORE', N'REG_DATE', 'day'),
    (N'S_PRODUCT_STORE', N'last_date', 'day'),
    (N'S_PRODUCT_STORE', N'last_time', 'time'),
    (N'S_PRODUCT_STORE', N'user_id', 'code'),
    (N'P_PRODUCT_STORE', N'idx', 'identity'),
    (N'P_PRODUCT_STORE', N'IPGO_NO', 'code'),
    (N'P_PRODUCT_STORE', N'IPGO_NO_SUB', 'code'),
    (N'P_PRODUCT_STORE', N'IPGO_SU', 'frac'),
    (N'P_PRODUCT_STORE', N'CULGO_NO', 'code'),
    (N'P_PRODUCT_STORE', N'CULGO_NO_SUB', 'code'),
    (N'P_PRODUCT_STORE', N'CULGO_SU', 'frac'),
    (N'P_PRODUCT_STORE', N'PRODUCT_CODE', 'code'),
    (N'P_PRODUCT_STORE', N'CULGO_TYPE', 'ntext'),
    (N'P_PRODUCT_STORE', N'lot_no', 'ntext'),
    (N'P_PRODUCT_STORE', N'JEGO_SU', 'frac'),
    (N'P_PRODUCT_STORE', N'REG_DATE', 'day'),
    (N'P_PRODUCT_STORE', N'last_date', 'day'),
    (N'P_PRODUCT_STORE', N'last_time', 'time'),
    (N'P_PRODUCT_STORE', N'user_id', 'code'),
    (N'P_PRODUCT_IPGO', N'ipgo_no', 'code'),
    (N'P_PRODUCT_IPGO', N'ipgo_no_sub', 'code'),
    (N'P_PRODUCT_IPGO', N'ipgo_date', 'day'),
    (N'P_PRODUCT_IPGO', N'product_code', 'code'),
    (N'P_PRODUCT_IPGO', N'lot_no', 'ntext'),
    (N'P_PRODUCT_IPGO', N'operation_no_sub', 'code'),
    (N'P_PRODUCT_IPGO', N'ipgo_su', 'frac'),
    (N'P_PRODUCT_IPGO', N'palette_su', 'frac'),
    (N'P_PRODUCT_IPGO', N'ipgo_price', 'frac'),
    (N'P_PRODUCT_IPGO', N'ipgo_price_sum', 'frac'),
    (N'P_PRODUCT_IPGO', N'bigo', 'ntext'),
    (N'P_PRODUCT_IPGO', N'employee_no', 'code'),
    (N'P_PRODUCT_IPGO', N'last_date', 'day'),
    (N'P_PRODUCT_IPGO', N'last_time', 'time'),
    (N'P_PRODUCT_IPGO', N'user_id', 'code'),
    (N'S_LOT_HISTORY', N'ipgo_no_sub', 'code'),
    (N'S_LOT_HISTORY', N'ipgo_product_code', 'code'),
    (N'S_LOT_HISTORY', N'culgo_no_sub', 'code'),
    (N'S_LOT_HISTORY', N'culgo_product_code', 'code'),
    (N'S_LOT_HISTORY', N'lot_no', 'ntext'),
    (N'S_LOT_HISTORY', N'culgo_lot_no', 'ntext'),
    (N'S_LOT_HISTORY', N'process_code', 'code'),
    (N'S_LOT_HISTORY', N'equipment_code', 'code'),
    (N'S_LOT_HISTORY', N'reg_date', 'day'),
    (N'S_GONGJUNGTEST_RESULT', N'seq', 'code'),
    (N'S_GONGJUNGTEST_RESULT', N'OP_SEQ_SUB', 'code'),
    (N'S_GONGJUNGTEST_RESULT', N'Gongjung_Test_Num', 'code'),
    (N'S_GONGJUNGTEST_RESULT', N'Gongjung_Test_Date', 'day'),
    (N'S_GONGJUNGTEST_RESULT', N'Gongjung_Test_ID', 'code'),
    (N'S_GONGJUNGTEST_RESULT', N'product_code', 'code'),
    (N'S_GONGJUNGTEST_RESULT', N'Test_Start', 'time'),
    (N'S_GONGJUNGTEST_RESULT', N'Test_End', 'time'),
    (N'S_GONGJUNGTEST_RESULT', N'Test_Time', 'int'),
    (N'S_GONGJUNGTEST_RESULT', N'Test_Su', 'frac'),
    (N'S_GONGJUNGTEST_RESULT', N'Qty', 'frac'),
    (N'S_GONGJUNGTEST_RESULT', N'Bad_Qty', 'frac'),
    (N'S_GONGJUNGTEST_RESULT', N'Test_Price', 'frac'),
    (N'S_GONGJUNGTEST_RESULT', N'bigo', 'ntext'),
    (N'S_GONGJUNGTEST_RESULT', N'last_date', 'day'),
    (N'S_GONGJUNGTEST_RESULT', N'last_time', 'time'),
    (N'S_GONGJUNGTEST_RESULT', N'user_id', 'code'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'seq', 'code'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'OP_SEQ_SUB', 'code'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'Gongjung_Test_Num', 'code'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'Gongjung_Test_Num_SUB', 'code'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'Gongjung_Test_Date', 'day'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'Gongjung_Test_ID', 'code'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'product_code', 'code'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'Testlist_code', 'code'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'Bad_Qty', 'frac'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'Test_Price', 'frac'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'Test_Fin', 'ntext'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'last_date', 'day'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'last_time', 'time'),
    (N'S_GONGJUNGTEST_RESULT_SUB', N'user_id', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'prod_no', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'seq', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'product_code', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'process_test_num', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'process_test_check', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'process_test_result', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'process_test_select', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'process_test_su', 'frac'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'process_tester_id', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'lot_no', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'process_test_date', 'day'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'process_pass_su', 'frac'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'process_bad_su', 'frac'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'process_num', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'process_juya', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'bigo', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'last_date', 'day'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'last_time', 'time'),
    (N'Q_CHOJUNGJONGTEST_RESULT', N'user_id', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'seq', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'process_test_num', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'process_test_num_sub', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'process_test_date', 'day'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'product_code', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'process_num', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'x1', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'x2', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'x3', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'x4', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'x5', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'x6', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'x7', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'x8', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'x9', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'process_check', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'process_test_result_sub', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'process_juya', 'code'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'contents_sub', 'ntext'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'time', 'time'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'last_date', 'day'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'last_time', 'time'),
    (N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'user_id', 'code'),
    (N'S_REWORK_MASTER', N'ReWork_Num', 'code'),
    (N'S_REWORK_MASTER', N'OP_SEQ_SUB', 'code'),
    (N'S_REWORK_MASTER', N'product_code', 'code'),
    (N'S_REWORK_MASTER', N'Re_Product_Code', 'code'),
    (N'S_REWORK_MASTER', N'process_code', 'code'),
    (N'S_REWORK_MASTER', N'Rework_Code', 'code'),
    (N'S_REWORK_MASTER', N'Rework_Date', 'day'),
    (N'S_REWORK_MASTER', N'Rework_Su', 'frac'),
    (N'S_REWORK_MASTER', N'Qty', 'frac'),
    (N'S_REWORK_MASTER', N'Bad_Qty', 'frac'),
    (N'S_REWORK_MASTER', N'Reusage', 'frac'),
    (N'S_REWORK_MASTER', N'Reipgo_Su', 'frac'),
    (N'S_REWORK_MASTER', N'lot_no', 'ntext'),
    (N'S_REWORK_MASTER', N'Rework_Employee', 'code'),
    (N'S_REWORK_MASTER', N'last_date', 'day'),
    (N'S_REWORK_MASTER', N'last_time', 'time'),
    (N'S_REWORK_MASTER', N'user_id', 'code'),
    (N'S_DATAREPORT1', N'idx', 'ntext'),
    (N'S_DATAREPORT1', N'Process_name', 'ntext'),
    (N'S_DATAREPORT1', N'Car_Name', 'ntext'),
    (N'S_DATAREPORT1', N'Car_Name3', 'ntext'),
    (N'S_DATAREPORT1', N'Qty', 'ntext'),
    (N'S_DATAREPORT1', N'Palette_ea', 'ntext'),
    (N'S_DATAREPORT1', N'Jakup_Date', 'ntext'),
    (N'S_DATAREPORT1', N'Product_code', 'ntext'),
    (N'S_DATAREPORT1', N'Pumbun', 'ntext'),
    (N'S_DATAREPORT1', N'Product_name', 'ntext'),
    (N'S_DATAREPORT1', N'Lot_no', 'ntext'),
    (N'S_DATAREPORT1', N'BarCode', 'ntext'),
    (N'S_DATAREPORT1', N'employee_name', 'ntext'),
    (N'S_DATAREPORT1', N'Bigo', 'ntext'),
    (N'S_DATAREPORT1', N'op_seq_sub', 'ntext'),
    (N'S_DATAREPORT1', N'Process_name2', 'ntext'),
    (N'S_DATAREPORT1', N'Car_Name2', 'ntext'),
    (N'S_DATAREPORT1', N'Qty2', 'ntext'),
    (N'S_DATAREPORT1', N'Palette_ea2', 'ntext'),
    (N'S_DATAREPORT1', N'Jakup_Date2', 'ntext'),
    (N'S_DATAREPORT1', N'Product_code2', 'ntext'),
    (N'S_DATAREPORT1', N'Pumbun2', 'ntext'),
    (N'S_DATAREPORT1', N'Product_name2', 'ntext'),
    (N'S_DATAREPORT1', N'Lot_no2', 'ntext'),
    (N'S_DATAREPORT1', N'BarCode2', 'ntext'),
    (N'S_DATAREPORT1', N'employee_name2', 'ntext'),
    (N'S_DATAREPORT1', N'Bigo2', 'ntext'),
    (N'S_DATAREPORT1', N'op_seq_sub2', 'ntext');

DECLARE @indexes TABLE (name sysname NOT NULL, tbl sysname NOT NULL, keys nvarchar(400) NOT NULL,
                        is_unique bit NOT NULL);
INSERT INTO @indexes (name, tbl, keys, is_unique) VALUES
    (N'IX_B_EQUIPMENT_ipaddress', N'B_EQUIPMENT', N'ipaddress', 0),
    (N'IX_B_EQUIPMENT_ipaddress2', N'B_EQUIPMENT', N'ipaddress2', 0),
    (N'IX_B_EQUIPMENT_TIME_equip_proc', N'B_EQUIPMENT_TIME', N'equipment_code,process_code', 0),
    (N'IX_B_EQUIPMENT_TIME_process', N'B_EQUIPMENT_TIME', N'process_code', 0),
    (N'IX_B_PRODUCT_MASTER_car', N'B_PRODUCT_MASTER', N'car_code', 0),
    (N'IX_B_PRODUCT_MASTER_pumbun', N'B_PRODUCT_MASTER', N'pumbun', 0),
    (N'IX_B_BOM_high_bom_code', N'B_BOM', N'high_bom_code', 0),
    (N'IX_B_BOM_product_code', N'B_BOM', N'product_code', 0),
    (N'IX_B_EMPLOYEE_employee_no', N'B_EMPLOYEE', N'employee_no', 0),
    (N'IX_B_PROCESSBAD1_process', N'B_PROCESSBAD1', N'process_code', 0),
    (N'IX_B_REWORK_SETTING_prod_rework', N'B_REWORK_SETTING', N'product_code,rework_code', 0),
    (N'IX_B_TESTLIST_type', N'B_TESTLIST', N'testlist_type_code', 0),
    (N'IX_B_PRODUCT_TESTLIST_product', N'B_PRODUCT_TESTLIST', N'product_code', 0),
    (N'IX_Q_CHOJUNGJONGTEST_STD_product', N'Q_CHOJUNGJONGTEST_STD', N'product_code,reg_yn', 0),
    (N'IX_Q_CHOJUNGJONGTEST_STD_SUB_num', N'Q_CHOJUNGJONGTEST_STD_SUB', N'process_test_num,sortby', 0),
    (N'IX_S_BARCODE_p_date', N'S_BARCODE', N'p_date', 0),
    (N'IX_S_BARCODE_barcode_seq', N'S_BARCODE', N'barcode_seq', 0),
    (N'UX_B_JAKUPJISI_MASTER_seq', N'B_JAKUPJISI_MASTER', N'seq', 1),
    (N'IX_B_JAKUPJISI_MASTER_prod_no', N'B_JAKUPJISI_MASTER', N'prod_no', 0),
    (N'IX_B_JAKUPJISI_MASTER_equip_end', N'B_JAKUPJISI_MASTER', N'equipment_code,end_yn', 0),
    (N'IX_B_JAKUPJISI_MASTER_equip_date', N'B_JAKUPJISI_MASTER', N'equipment_code,jisi_date', 0),
    (N'IX_B_JAKUPJISI_MASTER_jisi_date', N'B_JAKUPJISI_MASTER', N'jisi_date', 0),
    (N'UX_P_SANGSAN_MASTER_op_seq_sub', N'P_SANGSAN_MASTER', N'Op_Seq_sub', 1),
    (N'IX_P_SANGSAN_MASTER_seq', N'P_SANGSAN_MASTER', N'Seq', 0),
    (N'IX_P_SANGSAN_MASTER_equipment', N'P_SANGSAN_MASTER', N'Equipment_Code', 0),
    (N'IX_P_SANGSAN_MASTER_op_seq', N'P_SANGSAN_MASTER', N'Op_Seq', 0),
    (N'IX_P_SANGSAN_MASTER_jisi_date', N'P_SANGSAN_MASTER', N'JISI_DATE', 0),
    (N'IX_P_SANGSAN_MASTER_jakup_date', N'P_SANGSAN_MASTER', N'jakup_Date', 0),
    (N'UX_P_BADQTY_run_code', N'P_BADQTY', N'Op_seq_sub,ProcessBad_code', 1),
    (N'IX_P_BADQTY_code_rework', N'P_BADQTY', N'ProcessBad_code,Rework_Chk', 0),
    (N'UX_P_BIGADONG_run_code', N'P_BIGADONG', N'Op_seq_sub,bigadong_code', 1),
    (N'IX_P_BIGADONG_biga_date', N'P_BIGADONG', N'Biga_date', 0),
    (N'IX_S_PRODUCT_STORE_product_date', N'S_PRODUCT_STORE', N'PRODUCT_CODE,REG_DATE,idx', 0),
    (N'IX_S_PRODUCT_STORE_lot_product', N'S_PRODUCT_STORE', N'lot_no,PRODUCT_CODE', 0),
    (N'IX_S_PRODUCT_STORE_cover', N'S_PRODUCT_STORE', N'PRODUCT_CODE,lot_no,REG_DATE,IPGO_SU,CULGO_SU', 0),
    (N'IX_P_PRODUCT_STORE_product_date', N'P_PRODUCT_STORE', N'PRODUCT_CODE,REG_DATE,idx', 0),
    (N'IX_P_PRODUCT_STORE_lot_product', N'P_PRODUCT_STORE', N'lot_no,PRODUCT_CODE', 0),
    (N'IX_P_PRODUCT_IPGO_ipgo_no', N'P_PRODUCT_IPGO', N'ipgo_no', 0),
    (N'IX_P_PRODUCT_IPGO_operation', N'P_PRODUCT_IPGO', N'operation_no_sub', 0),
    (N'IX_S_LOT_HISTORY_ipgo_no_sub', N'S_LOT_HISTORY', N'ipgo_no_sub', 0),
    (N'IX_S_LOT_HISTORY_material_lot', N'S_LOT_HISTORY', N'culgo_product_code,culgo_lot_no', 0),
    (N'UX_S_GONGJUNGTEST_RESULT_num', N'S_GONGJUNGTEST_RESULT', N'Gongjung_Test_Num', 1),
    (N'IX_S_GONGJUNGTEST_RESULT_date', N'S_GONGJUNGTEST_RESULT', N'Gongjung_Test_Date', 0),
    (N'IX_S_GONGJUNGTEST_RESULT_seq', N'S_GONGJUNGTEST_RESULT', N'seq', 0),
    (N'IX_S_GONGJUNGTEST_RESULT_SUB_num', N'S_GONGJUNGTEST_RESULT_SUB', N'Gongjung_Test_Num', 0),
    (N'UX_Q_CHOJUNGJONGTEST_RESULT_key', N'Q_CHOJUNGJONGTEST_RESULT', N'product_code,process_juya,seq', 1),
    (N'IX_Q_CHOJUNGJONGTEST_RESULT_date', N'Q_CHOJUNGJONGTEST_RESULT', N'process_test_date', 0),
    (N'IX_Q_CHOJUNGJONGTEST_RESULT_num', N'Q_CHOJUNGJONGTEST_RESULT', N'process_num', 0),
    (N'IX_Q_CHOJUNGJONGTEST_RESULT_SUB_key', N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'product_code,process_juya,process_test_num_sub,seq', 0),
    (N'IX_Q_CHOJUNGJONGTEST_RESULT_SUB_std', N'Q_CHOJUNGJONGTEST_RESULT_SUB', N'process_test_num,seq', 0),
    (N'UX_S_REWORK_MASTER_num', N'S_REWORK_MASTER', N'ReWork_Num', 1),
    (N'IX_S_REWORK_MASTER_date', N'S_REWORK_MASTER', N'Rework_Date', 0),
    (N'IX_S_REWORK_MASTER_run', N'S_REWORK_MASTER', N'OP_SEQ_SUB', 0),
    (N'IX_S_DATAREPORT1_idx', N'S_DATAREPORT1', N'idx', 0);

CREATE TABLE #findings (
    seq     int IDENTITY(1,1),
    [check] varchar(10) NOT NULL,
    [object] nvarchar(300) NOT NULL,
    finding nvarchar(1000) NOT NULL
);

DECLARE @dbCollation sysname = CONVERT(sysname, DATABASEPROPERTYEX(DB_NAME(), 'Collation'));

-- Collation ---------------------------------------------------------------------------------

INSERT INTO #findings ([check], [object], finding)
SELECT 'info', DB_NAME(),
       N'database collation ' + @dbCollation + N', code page '
       + CONVERT(nvarchar(10), COLLATIONPROPERTY(@dbCollation, 'CodePage'));

IF @dbCollation LIKE N'%[_]CS[_]%' OR @dbCollation LIKE N'%[_]BIN%'
    INSERT INTO #findings ([check], [object], finding)
    VALUES ('collation', DB_NAME(),
            N'the database compares text with regard to case: codes typed in another case, and '
            + N'statements that spell a table or column in another case, will not match');

-- Missing tables and columns ---------------------------------------------------------------

INSERT INTO #findings ([check], [object], finding)
SELECT DISTINCT 'missing', e.tbl, N'table not found: the terminal reads or writes it'
FROM @expected e
WHERE OBJECT_ID(N'dbo.' + QUOTENAME(e.tbl), N'U') IS NULL;

INSERT INTO #findings ([check], [object], finding)
SELECT 'missing', e.tbl + N'.' + e.col, N'column not found: a statement of the terminal names it'
FROM @expected e
WHERE OBJECT_ID(N'dbo.' + QUOTENAME(e.tbl), N'U') IS NOT NULL
  AND COL_LENGTH(N'dbo.' + QUOTENAME(e.tbl), e.col) IS NULL;

-- Column types ------------------------------------------------------------------------------

WITH cols AS (
    SELECT e.tbl, e.col, e.kind, ty.name AS typ, c.max_length, c.[precision], c.scale,
           c.is_identity, c.collation_name,
           CASE WHEN c.max_length = -1 THEN 1000000
                WHEN ty.name IN (N'nchar', N'nvarchar') THEN c.max_length / 2
                ELSE c.max_length END AS chars,
           CASE e.kind WHEN 'code' THEN 14 WHEN 'ntext' THEN 50 WHEN 'day' THEN 10
                       WHEN 'dayvar' THEN 10 WHEN 'time' THEN 6 ELSE 0 END AS needed,
           -- Looked up by the terminal's lists, timers and saves: a key column of an index of
           -- indexes.sql, or of the table's primary key (the codes its reads and saves find a
           -- row by).
           CASE WHEN EXISTS (SELECT 1 FROM @indexes x
                             WHERE x.tbl = e.tbl
                               AND N',' + x.keys + N',' LIKE N'%,' + REPLACE(e.col, N'_', N'[_]') + N',%')
                  OR EXISTS (SELECT 1 FROM sys.indexes i
                             JOIN sys.index_columns ic ON ic.object_id = i.object_id
                                                      AND ic.index_id = i.index_id
                             WHERE i.object_id = c.object_id AND i.is_primary_key = 1
                               AND ic.column_id = c.column_id AND ic.key_ordinal > 0)
                THEN 1 ELSE 0 END AS looked_up
    FROM @expected e
    JOIN sys.columns c ON c.object_id = OBJECT_ID(N'dbo.' + QUOTENAME(e.tbl)) AND c.name = e.col
    JOIN sys.types ty ON ty.user_type_id = c.system_type_id AND ty.user_type_id = ty.system_type_id
)
INSERT INTO #findings ([check], [object], finding)
SELECT 'type', tbl + N'.' + col, msg
FROM (
    -- Texts
    SELECT tbl, col,
           typ + N'(' + CONVERT(nvarchar(10), chars) + N'): text comes back padded with blanks '
           + N'to its full length, so a compare with the text the terminal wrote fails; use '
           + CASE WHEN typ = N'nchar' THEN N'nvarchar' ELSE N'varchar' END AS msg
    FROM cols
    WHERE kind IN ('code', 'ntext', 'day', 'dayvar', 'time') AND typ IN (N'char', N'nchar')
      AND NOT (kind = 'day' AND chars = 10)
    UNION ALL
    SELECT tbl, col,
           N'holds ' + CONVERT(nvarchar(10), chars) + N' characters; the terminal writes up to '
           + CONVERT(nvarchar(10), needed) + N' here, and a longer value fails the whole save'
    FROM cols
    WHERE kind IN ('code', 'ntext', 'day', 'dayvar', 'time')
      AND typ IN (N'char', N'nchar', N'varchar', N'nvarchar') AND chars < needed
    UNION ALL
    SELECT tbl, col,
           N'Korean text in ' + typ + N' under code page '
           + CONVERT(nvarchar(10), COLLATIONPROPERTY(collation_name, 'CodePage'))
           + N': Korean characters are stored as ''?''; use nvarchar'
    FROM cols
    WHERE kind = 'ntext' AND typ IN (N'char', N'varchar')
      AND CONVERT(int, COLLATIONPROPERTY(collation_name, 'CodePage')) <> 949
    UNION ALL
    SELECT tbl, col,
           N'collation ' + collation_name + N' compares with regard to case; the terminal '
           + N'compares codes and flags without'
    FROM cols
    WHERE collation_name LIKE N'%[_]CS[_]%' OR collation_name LIKE N'%[_]BIN%'
    UNION ALL
    SELECT tbl, col,
           N'collation ' + collation_name + N' is a SQL collation on a ' + typ + N' column the '
           + N'terminal looks up: its text parameters are nvarchar, so the server converts the '
           + N'column to compare and reads the whole index instead of seeking in it (under the '
           + N'saves'' UPDLOCK, HOLDLOCK it locks the whole index); use a Windows collation such '
           + N'as Korean_Wansung_CI_AS, or nvarchar'
    FROM cols
    WHERE looked_up = 1 AND typ IN (N'char', N'varchar') AND collation_name LIKE N'SQL[_]%'
    UNION ALL
    SELECT tbl, col,
           N'collation ' + collation_name + N' differs from the database''s (' + @dbCollation
           + N'): a join or compare with a column of the other collation fails (error 468)'
    FROM cols
    WHERE collation_name IS NOT NULL AND collation_name <> @dbCollation
    UNION ALL
    SELECT tbl, col, typ + N' is no text type; the terminal stores text here'
    FROM cols
    WHERE kind IN ('code', 'ntext', 'day', 'dayvar', 'time')
      AND typ NOT IN (N'char', N'nchar', N'varchar', N'nvarchar')
    -- Numbers
    UNION ALL
    SELECT tbl, col,
           typ + N': a number kept as text; the terminal sums and compares it as a number'
    FROM cols
    WHERE kind IN ('frac', 'whole', 'int')
      AND typ IN (N'char', N'nchar', N'varchar', N'nvarchar', N'text', N'ntext')
    UNION ALL
    SELECT tbl, col,
           typ + N'(' + CONVERT(nvarchar(10), [precision]) + N',' + CONVERT(nvarchar(10), scale)
           + N'): keeps ' + CONVERT(nvarchar(10), scale) + N' decimals, the terminal keeps 6, '
           + N'so usages and issued quantities are rounded'
    FROM cols
    WHERE kind = 'frac' AND typ IN (N'decimal', N'numeric') AND scale < 6
    UNION ALL
    SELECT tbl, col,
           typ + N'(' + CONVERT(nvarchar(10), [precision]) + N',' + CONVERT(nvarchar(10), scale)
           + N'): holds ' + CONVERT(nvarchar(10), [precision] - scale)
           + N' whole digits; a larger quantity or balance fails the save (arithmetic overflow)'
    FROM cols
    WHERE kind IN ('frac', 'whole') AND typ IN (N'decimal', N'numeric') AND [precision] - scale < 12
    UNION ALL
    SELECT tbl, col, typ + N': whole numbers only; the fractions of usages and quantities are lost'
    FROM cols
    WHERE kind = 'frac' AND typ IN (N'tinyint', N'smallint', N'int', N'bigint')
    UNION ALL
    SELECT tbl, col, N'not IDENTITY: the terminal inserts rows without idx and finds the newest '
           + N'row by the highest idx'
    FROM cols
    WHERE kind = 'identity' AND is_identity = 0
) f;

-- Indexes -----------------------------------------------------------------------------------

WITH existing AS (
    SELECT i.object_id, i.is_unique,
           STUFF((SELECT N',' + c.name
                  FROM sys.index_columns ic
                  JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id
                  WHERE ic.object_id = i.object_id AND ic.index_id = i.index_id
                    AND ic.key_ordinal > 0
                  ORDER BY ic.key_ordinal
                  FOR XML PATH(''), TYPE).value('.', 'nvarchar(max)'), 1, 1, N'') AS keys
    FROM sys.indexes i
    WHERE i.type IN (1, 2)
)
INSERT INTO #findings ([check], [object], finding)
SELECT 'index', x.tbl + N' (' + x.keys + N')',
       CASE WHEN x.is_unique = 1
            THEN N'no unique index on these columns: two terminals can store one key twice; '
            ELSE N'no index leads with these columns: the lists, timers or postings that look '
                 + N'them up read the whole table; ' END
       + N'indexes.sql creates ' + x.name
FROM @indexes x
WHERE OBJECT_ID(N'dbo.' + QUOTENAME(x.tbl), N'U') IS NOT NULL
  AND NOT EXISTS (
      SELECT 1 FROM existing e
      WHERE e.object_id = OBJECT_ID(N'dbo.' + QUOTENAME(x.tbl))
        AND (e.keys = x.keys
             OR (x.is_unique = 0 AND e.keys LIKE REPLACE(x.keys, N'_', N'[_]') + N',%'))
        AND (x.is_unique = 0 OR e.is_unique = 1));

-- Duplicates --------------------------------------------------------------------------------
-- Every key value that more than one row holds, for each unique key of indexes.sql: the key
-- cannot be built until those rows are merged. Two P_BADQTY rows of one run's 'ER999', say, list
-- the run twice in the rework search, and its rework save then fails.

DECLARE @dupName sysname, @dupTbl sysname, @dupKeys nvarchar(400), @dupSql nvarchar(max);
DECLARE dup_keys CURSOR LOCAL FAST_FORWARD FOR
    SELECT name, tbl, keys FROM @indexes
    WHERE is_unique = 1 AND OBJECT_ID(N'dbo.' + QUOTENAME(tbl), N'U') IS NOT NULL;
OPEN dup_keys;
FETCH NEXT FROM dup_keys INTO @dupName, @dupTbl, @dupKeys;
WHILE @@FETCH_STATUS = 0
BEGIN
    -- The key's values joined for the finding ("a, b"); its columns as the GROUP BY lists them.
    SET @dupSql =
        N'INSERT INTO #findings ([check], [object], finding)'
        + N' SELECT ''duplicate'', @tbl + N'' ('' + @keys + N'') = '' + d.v,'
        + N' CONVERT(nvarchar(10), d.n) + N'' rows hold this key; indexes.sql cannot build '' + @name'
        + N' + N'' until they are merged into one'''
        + N' FROM (SELECT COALESCE(CONVERT(nvarchar(100), ['
        + REPLACE(@dupKeys, N',', N']), N''NULL'') + N'', '' + COALESCE(CONVERT(nvarchar(100), [')
        + N']), N''NULL'') AS v, COUNT(*) AS n FROM dbo.' + QUOTENAME(@dupTbl)
        + N' GROUP BY [' + REPLACE(@dupKeys, N',', N'], [') + N'] HAVING COUNT(*) > 1) d'
        + N' ORDER BY d.v;';
    BEGIN TRY
        EXEC sp_executesql @dupSql, N'@tbl sysname, @keys nvarchar(400), @name sysname',
                           @tbl = @dupTbl, @keys = @dupKeys, @name = @dupName;
    END TRY
    BEGIN CATCH
        -- A key column that is missing has its own finding above.
        INSERT INTO #findings ([check], [object], finding)
        VALUES ('duplicate', @dupTbl + N' (' + @dupKeys + N')', N'not looked for: ' + ERROR_MESSAGE());
    END CATCH
    FETCH NEXT FROM dup_keys INTO @dupName, @dupTbl, @dupKeys;
END
CLOSE dup_keys;
DEALLOCATE dup_keys;

-- Triggers ----------------------------------------------------------------------------------

INSERT INTO #findings ([check], [object], finding)
SELECT 'trigger', OBJECT_NAME(t.parent_id) + N'.' + t.name,
       CASE WHEN t.is_disabled = 1 THEN N'(disabled) ' ELSE N'' END
       + N'runs inside every save of the terminal that writes this table: its failure fails '
       + N'the save, and a trigger without SET NOCOUNT ON can change the row counts the '
       + N'terminal checks'
FROM sys.triggers t
WHERE t.parent_class = 1
  AND OBJECT_NAME(t.parent_id) IN (SELECT tbl FROM @expected);

-- Isolation ---------------------------------------------------------------------------------

INSERT INTO #findings ([check], [object], finding)
SELECT 'isolation', d.name,
       N'READ_COMMITTED_SNAPSHOT ' + CASE WHEN d.is_read_committed_snapshot_on = 1
            THEN N'ON: plain reads see the last committed rows without waiting; the terminal''s '
                 + N'number draws, busy-machine check and ledger locks take their own locks and '
                 + N'are unaffected'
            ELSE N'OFF: plain reads wait for writers; a long save elsewhere holds up the '
                 + N'terminal''s lists and timers' END
       + N'; ALLOW_SNAPSHOT_ISOLATION ' + d.snapshot_isolation_state_desc
FROM sys.databases d
WHERE d.database_id = DB_ID();

INSERT INTO #findings ([check], [object], finding)
SELECT 'info', N'server',
       N'SQL Server ' + CONVERT(nvarchar(128), SERVERPROPERTY('ProductVersion')) + N', '
       + CONVERT(nvarchar(128), SERVERPROPERTY('Edition'));

SELECT [check], [object], finding FROM #findings ORDER BY seq;
DROP TABLE #findings;
