-- The indexes the terminal's lists, timers and postings look up, for SQL Server: the same set as
-- db/schema.sql's, under the same names. Run once on a fresh database after schema.sql, and on
-- the plant's database after check.sql has shown what is missing. An index that exists under
-- its name is left alone; one that cannot be built (a unique key over duplicate numbers) is
-- reported and the script goes on, and where that leaves a run's defect or downtime rows without
-- an index on the run, a plain one takes the unique key's place until the duplicates are gone.
--
-- The unique keys on the work order's seq and the run's Op_Seq_sub are what keeps two terminals
-- from storing one number twice, those on P_BADQTY's and P_BIGADONG's (run, code) one defect or
-- downtime row of a run twice; IX_B_JAKUPJISI_MASTER_equip_end carries the start's busy-machine
-- check, and the ledgers' (PRODUCT_CODE, REG_DATE, idx) indexes carry every balance read and
-- shift of a posting.

SET NOCOUNT ON;
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_EQUIPMENT_ipaddress' AND object_id = OBJECT_ID(N'dbo.B_EQUIPMENT'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_EQUIPMENT_ipaddress ON dbo.B_EQUIPMENT ([ipaddress]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_EQUIPMENT_ipaddress: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_EQUIPMENT_ipaddress2' AND object_id = OBJECT_ID(N'dbo.B_EQUIPMENT'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_EQUIPMENT_ipaddress2 ON dbo.B_EQUIPMENT ([ipaddress2]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_EQUIPMENT_ipaddress2: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_EQUIPMENT_TIME_equip_proc' AND object_id = OBJECT_ID(N'dbo.B_EQUIPMENT_TIME'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_EQUIPMENT_TIME_equip_proc ON dbo.B_EQUIPMENT_TIME ([equipment_code], [process_code]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_EQUIPMENT_TIME_equip_proc: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_EQUIPMENT_TIME_process' AND object_id = OBJECT_ID(N'dbo.B_EQUIPMENT_TIME'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_EQUIPMENT_TIME_process ON dbo.B_EQUIPMENT_TIME ([process_code]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_EQUIPMENT_TIME_process: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_PRODUCT_MASTER_car' AND object_id = OBJECT_ID(N'dbo.B_PRODUCT_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_PRODUCT_MASTER_car ON dbo.B_PRODUCT_MASTER ([car_code]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_PRODUCT_MASTER_car: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_PRODUCT_MASTER_pumbun' AND object_id = OBJECT_ID(N'dbo.B_PRODUCT_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_PRODUCT_MASTER_pumbun ON dbo.B_PRODUCT_MASTER ([pumbun]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_PRODUCT_MASTER_pumbun: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_BOM_high_bom_code' AND object_id = OBJECT_ID(N'dbo.B_BOM'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_BOM_high_bom_code ON dbo.B_BOM ([high_bom_code]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_BOM_high_bom_code: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_BOM_product_code' AND object_id = OBJECT_ID(N'dbo.B_BOM'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_BOM_product_code ON dbo.B_BOM ([product_code]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_BOM_product_code: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_EMPLOYEE_employee_no' AND object_id = OBJECT_ID(N'dbo.B_EMPLOYEE'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_EMPLOYEE_employee_no ON dbo.B_EMPLOYEE ([employee_no]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_EMPLOYEE_employee_no: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_PROCESSBAD1_process' AND object_id = OBJECT_ID(N'dbo.B_PROCESSBAD1'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_PROCESSBAD1_process ON dbo.B_PROCESSBAD1 ([process_code]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_PROCESSBAD1_process: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_REWORK_SETTING_prod_rework' AND object_id = OBJECT_ID(N'dbo.B_REWORK_SETTING'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_REWORK_SETTING_prod_rework ON dbo.B_REWORK_SETTING ([product_code], [rework_code]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_REWORK_SETTING_prod_rework: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_TESTLIST_type' AND object_id = OBJECT_ID(N'dbo.B_TESTLIST'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_TESTLIST_type ON dbo.B_TESTLIST ([testlist_type_code]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_TESTLIST_type: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_PRODUCT_TESTLIST_product' AND object_id = OBJECT_ID(N'dbo.B_PRODUCT_TESTLIST'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_PRODUCT_TESTLIST_product ON dbo.B_PRODUCT_TESTLIST ([product_code]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_PRODUCT_TESTLIST_product: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Q_CHOJUNGJONGTEST_STD_product' AND object_id = OBJECT_ID(N'dbo.Q_CHOJUNGJONGTEST_STD'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_Q_CHOJUNGJONGTEST_STD_product ON dbo.Q_CHOJUNGJONGTEST_STD ([product_code], [reg_yn]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_Q_CHOJUNGJONGTEST_STD_product: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Q_CHOJUNGJONGTEST_STD_SUB_num' AND object_id = OBJECT_ID(N'dbo.Q_CHOJUNGJONGTEST_STD_SUB'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_Q_CHOJUNGJONGTEST_STD_SUB_num ON dbo.Q_CHOJUNGJONGTEST_STD_SUB ([process_test_num], [sortby]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_Q_CHOJUNGJONGTEST_STD_SUB_num: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_BARCODE_p_date' AND object_id = OBJECT_ID(N'dbo.S_BARCODE'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_BARCODE_p_date ON dbo.S_BARCODE ([p_date]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_BARCODE_p_date: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_BARCODE_barcode_seq' AND object_id = OBJECT_ID(N'dbo.S_BARCODE'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_BARCODE_barcode_seq ON dbo.S_BARCODE ([barcode_seq]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_BARCODE_barcode_seq: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_B_JAKUPJISI_MASTER_seq' AND object_id = OBJECT_ID(N'dbo.B_JAKUPJISI_MASTER'))
BEGIN
    BEGIN TRY
        CREATE UNIQUE INDEX UX_B_JAKUPJISI_MASTER_seq ON dbo.B_JAKUPJISI_MASTER ([seq]);
    END TRY
    BEGIN CATCH
        PRINT N'UX_B_JAKUPJISI_MASTER_seq: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_JAKUPJISI_MASTER_prod_no' AND object_id = OBJECT_ID(N'dbo.B_JAKUPJISI_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_JAKUPJISI_MASTER_prod_no ON dbo.B_JAKUPJISI_MASTER ([prod_no]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_JAKUPJISI_MASTER_prod_no: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_JAKUPJISI_MASTER_equip_end' AND object_id = OBJECT_ID(N'dbo.B_JAKUPJISI_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_JAKUPJISI_MASTER_equip_end ON dbo.B_JAKUPJISI_MASTER ([equipment_code], [end_yn]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_JAKUPJISI_MASTER_equip_end: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_JAKUPJISI_MASTER_equip_date' AND object_id = OBJECT_ID(N'dbo.B_JAKUPJISI_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_JAKUPJISI_MASTER_equip_date ON dbo.B_JAKUPJISI_MASTER ([equipment_code], [jisi_date]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_JAKUPJISI_MASTER_equip_date: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_B_JAKUPJISI_MASTER_jisi_date' AND object_id = OBJECT_ID(N'dbo.B_JAKUPJISI_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_B_JAKUPJISI_MASTER_jisi_date ON dbo.B_JAKUPJISI_MASTER ([jisi_date]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_B_JAKUPJISI_MASTER_jisi_date: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_P_SANGSAN_MASTER_op_seq_sub' AND object_id = OBJECT_ID(N'dbo.P_SANGSAN_MASTER'))
BEGIN
    BEGIN TRY
        CREATE UNIQUE INDEX UX_P_SANGSAN_MASTER_op_seq_sub ON dbo.P_SANGSAN_MASTER ([Op_Seq_sub]);
    END TRY
    BEGIN CATCH
        PRINT N'UX_P_SANGSAN_MASTER_op_seq_sub: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_P_SANGSAN_MASTER_seq' AND object_id = OBJECT_ID(N'dbo.P_SANGSAN_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_P_SANGSAN_MASTER_seq ON dbo.P_SANGSAN_MASTER ([Seq]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_P_SANGSAN_MASTER_seq: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_P_SANGSAN_MASTER_equipment' AND object_id = OBJECT_ID(N'dbo.P_SANGSAN_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_P_SANGSAN_MASTER_equipment ON dbo.P_SANGSAN_MASTER ([Equipment_Code]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_P_SANGSAN_MASTER_equipment: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_P_SANGSAN_MASTER_op_seq' AND object_id = OBJECT_ID(N'dbo.P_SANGSAN_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_P_SANGSAN_MASTER_op_seq ON dbo.P_SANGSAN_MASTER ([Op_Seq]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_P_SANGSAN_MASTER_op_seq: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_P_SANGSAN_MASTER_jisi_date' AND object_id = OBJECT_ID(N'dbo.P_SANGSAN_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_P_SANGSAN_MASTER_jisi_date ON dbo.P_SANGSAN_MASTER ([JISI_DATE]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_P_SANGSAN_MASTER_jisi_date: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_P_SANGSAN_MASTER_jakup_date' AND object_id = OBJECT_ID(N'dbo.P_SANGSAN_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_P_SANGSAN_MASTER_jakup_date ON dbo.P_SANGSAN_MASTER ([jakup_Date]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_P_SANGSAN_MASTER_jakup_date: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_P_BADQTY_run_code' AND object_id = OBJECT_ID(N'dbo.P_BADQTY'))
BEGIN
    BEGIN TRY
        CREATE UNIQUE INDEX UX_P_BADQTY_run_code ON dbo.P_BADQTY ([Op_seq_sub], [ProcessBad_code]);
    END TRY
    BEGIN CATCH
        PRINT N'UX_P_BADQTY_run_code: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_P_BADQTY_code_rework' AND object_id = OBJECT_ID(N'dbo.P_BADQTY'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_P_BADQTY_code_rework ON dbo.P_BADQTY ([ProcessBad_code], [Rework_Chk]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_P_BADQTY_code_rework: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_P_BIGADONG_run_code' AND object_id = OBJECT_ID(N'dbo.P_BIGADONG'))
BEGIN
    BEGIN TRY
        CREATE UNIQUE INDEX UX_P_BIGADONG_run_code ON dbo.P_BIGADONG ([Op_seq_sub], [bigadong_code]);
    END TRY
    BEGIN CATCH
        PRINT N'UX_P_BIGADONG_run_code: ' + ERROR_MESSAGE();
    END CATCH
END
GO

-- Rows that a run's unique (run, code) key forbids (check.sql lists them) keep the key from
-- being built: the run's defect or downtime rows are then still sought through a plain index on
-- the run, or every entry save would lock the whole table. It is built only where no index that
-- counts leads with the run already (this one, from an earlier run of the script, included). A
-- later run of this script, once the duplicates are gone, builds the key and drops the plain
-- index. One piece serves every table with such a key; its list names them.
DECLARE @runKeys TABLE (n int IDENTITY(1, 1), tbl sysname, uniqueKey sysname, standIn sysname, code sysname);
INSERT INTO @runKeys (tbl, uniqueKey, standIn, code) VALUES
    (N'P_BADQTY', N'UX_P_BADQTY_run_code', N'IX_P_BADQTY_run_code', N'ProcessBad_code'),
    (N'P_BIGADONG', N'UX_P_BIGADONG_run_code', N'IX_P_BIGADONG_run_code', N'bigadong_code');
DECLARE @n int = 1, @tbl sysname, @uniqueKey sysname, @standIn sysname, @code sysname, @object int,
        @sql nvarchar(max);
WHILE @n <= (SELECT MAX(n) FROM @runKeys)
BEGIN
    SELECT @tbl = tbl, @uniqueKey = uniqueKey, @standIn = standIn, @code = code FROM @runKeys WHERE n = @n;
    SET @object = OBJECT_ID(N'dbo.' + QUOTENAME(@tbl));
    IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = @uniqueKey AND object_id = @object)
       AND NOT EXISTS (SELECT 1 FROM sys.indexes i
                       JOIN sys.index_columns ic ON ic.object_id = i.object_id AND ic.index_id = i.index_id
                       JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id
                       WHERE i.object_id = @object AND i.type IN (1, 2)
                         AND i.is_disabled = 0 AND i.is_hypothetical = 0
                         AND ic.key_ordinal = 1 AND UPPER(c.name) = N'OP_SEQ_SUB')
    BEGIN
        -- The names come from the list above, never from outside; quoted all the same.
        SET @sql = N'CREATE INDEX ' + QUOTENAME(@standIn) + N' ON dbo.' + QUOTENAME(@tbl)
            + N' ([Op_seq_sub], ' + QUOTENAME(@code) + N');';
        BEGIN TRY
            EXEC sys.sp_executesql @sql;
            PRINT @standIn + N': built in place of ' + @uniqueKey + N'; remove the '
                + N'duplicates check.sql lists and run this script again';
        END TRY
        BEGIN CATCH
            PRINT @standIn + N': ' + ERROR_MESSAGE();
        END CATCH
    END
    -- The plain index of an earlier run of this script, once the unique key stands in its place.
    IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = @uniqueKey AND object_id = @object)
       AND EXISTS (SELECT 1 FROM sys.indexes WHERE name = @standIn AND object_id = @object)
    BEGIN
        SET @sql = N'DROP INDEX ' + QUOTENAME(@standIn) + N' ON dbo.' + QUOTENAME(@tbl) + N';';
        EXEC sys.sp_executesql @sql;
    END
    SET @n += 1;
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_P_BIGADONG_biga_date' AND object_id = OBJECT_ID(N'dbo.P_BIGADONG'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_P_BIGADONG_biga_date ON dbo.P_BIGADONG ([Biga_date]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_P_BIGADONG_biga_date: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_PRODUCT_STORE_product_date' AND object_id = OBJECT_ID(N'dbo.S_PRODUCT_STORE'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_PRODUCT_STORE_product_date ON dbo.S_PRODUCT_STORE ([PRODUCT_CODE], [REG_DATE], [idx]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_PRODUCT_STORE_product_date: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_PRODUCT_STORE_lot_product' AND object_id = OBJECT_ID(N'dbo.S_PRODUCT_STORE'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_PRODUCT_STORE_lot_product ON dbo.S_PRODUCT_STORE ([lot_no], [PRODUCT_CODE]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_PRODUCT_STORE_lot_product: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_PRODUCT_STORE_cover' AND object_id = OBJECT_ID(N'dbo.S_PRODUCT_STORE'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_PRODUCT_STORE_cover ON dbo.S_PRODUCT_STORE ([PRODUCT_CODE], [lot_no], [REG_DATE], [IPGO_SU], [CULGO_SU]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_PRODUCT_STORE_cover: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_P_PRODUCT_STORE_product_date' AND object_id = OBJECT_ID(N'dbo.P_PRODUCT_STORE'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_P_PRODUCT_STORE_product_date ON dbo.P_PRODUCT_STORE ([PRODUCT_CODE], [REG_DATE], [idx]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_P_PRODUCT_STORE_product_date: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_P_PRODUCT_STORE_lot_product' AND object_id = OBJECT_ID(N'dbo.P_PRODUCT_STORE'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_P_PRODUCT_STORE_lot_product ON dbo.P_PRODUCT_STORE ([lot_no], [PRODUCT_CODE]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_P_PRODUCT_STORE_lot_product: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_P_PRODUCT_IPGO_ipgo_no' AND object_id = OBJECT_ID(N'dbo.P_PRODUCT_IPGO'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_P_PRODUCT_IPGO_ipgo_no ON dbo.P_PRODUCT_IPGO ([ipgo_no]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_P_PRODUCT_IPGO_ipgo_no: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_P_PRODUCT_IPGO_operation' AND object_id = OBJECT_ID(N'dbo.P_PRODUCT_IPGO'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_P_PRODUCT_IPGO_operation ON dbo.P_PRODUCT_IPGO ([operation_no_sub]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_P_PRODUCT_IPGO_operation: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_LOT_HISTORY_ipgo_no_sub' AND object_id = OBJECT_ID(N'dbo.S_LOT_HISTORY'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_LOT_HISTORY_ipgo_no_sub ON dbo.S_LOT_HISTORY ([ipgo_no_sub]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_LOT_HISTORY_ipgo_no_sub: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_LOT_HISTORY_material_lot' AND object_id = OBJECT_ID(N'dbo.S_LOT_HISTORY'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_LOT_HISTORY_material_lot ON dbo.S_LOT_HISTORY ([culgo_product_code], [culgo_lot_no]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_LOT_HISTORY_material_lot: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_S_GONGJUNGTEST_RESULT_num' AND object_id = OBJECT_ID(N'dbo.S_GONGJUNGTEST_RESULT'))
BEGIN
    BEGIN TRY
        CREATE UNIQUE INDEX UX_S_GONGJUNGTEST_RESULT_num ON dbo.S_GONGJUNGTEST_RESULT ([Gongjung_Test_Num]);
    END TRY
    BEGIN CATCH
        PRINT N'UX_S_GONGJUNGTEST_RESULT_num: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_GONGJUNGTEST_RESULT_date' AND object_id = OBJECT_ID(N'dbo.S_GONGJUNGTEST_RESULT'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_GONGJUNGTEST_RESULT_date ON dbo.S_GONGJUNGTEST_RESULT ([Gongjung_Test_Date]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_GONGJUNGTEST_RESULT_date: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_GONGJUNGTEST_RESULT_seq' AND object_id = OBJECT_ID(N'dbo.S_GONGJUNGTEST_RESULT'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_GONGJUNGTEST_RESULT_seq ON dbo.S_GONGJUNGTEST_RESULT ([seq]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_GONGJUNGTEST_RESULT_seq: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_GONGJUNGTEST_RESULT_SUB_num' AND object_id = OBJECT_ID(N'dbo.S_GONGJUNGTEST_RESULT_SUB'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_GONGJUNGTEST_RESULT_SUB_num ON dbo.S_GONGJUNGTEST_RESULT_SUB ([Gongjung_Test_Num]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_GONGJUNGTEST_RESULT_SUB_num: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_Q_CHOJUNGJONGTEST_RESULT_key' AND object_id = OBJECT_ID(N'dbo.Q_CHOJUNGJONGTEST_RESULT'))
BEGIN
    BEGIN TRY
        CREATE UNIQUE INDEX UX_Q_CHOJUNGJONGTEST_RESULT_key ON dbo.Q_CHOJUNGJONGTEST_RESULT ([product_code], [process_juya], [seq]);
    END TRY
    BEGIN CATCH
        PRINT N'UX_Q_CHOJUNGJONGTEST_RESULT_key: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Q_CHOJUNGJONGTEST_RESULT_date' AND object_id = OBJECT_ID(N'dbo.Q_CHOJUNGJONGTEST_RESULT'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_date ON dbo.Q_CHOJUNGJONGTEST_RESULT ([process_test_date]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_Q_CHOJUNGJONGTEST_RESULT_date: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Q_CHOJUNGJONGTEST_RESULT_num' AND object_id = OBJECT_ID(N'dbo.Q_CHOJUNGJONGTEST_RESULT'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_num ON dbo.Q_CHOJUNGJONGTEST_RESULT ([process_num]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_Q_CHOJUNGJONGTEST_RESULT_num: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Q_CHOJUNGJONGTEST_RESULT_SUB_key' AND object_id = OBJECT_ID(N'dbo.Q_CHOJUNGJONGTEST_RESULT_SUB'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_SUB_key ON dbo.Q_CHOJUNGJONGTEST_RESULT_SUB ([product_code], [process_juya], [process_test_num_sub], [seq]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_Q_CHOJUNGJONGTEST_RESULT_SUB_key: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Q_CHOJUNGJONGTEST_RESULT_SUB_std' AND object_id = OBJECT_ID(N'dbo.Q_CHOJUNGJONGTEST_RESULT_SUB'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_SUB_std ON dbo.Q_CHOJUNGJONGTEST_RESULT_SUB ([process_test_num], [seq]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_Q_CHOJUNGJONGTEST_RESULT_SUB_std: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_S_REWORK_MASTER_num' AND object_id = OBJECT_ID(N'dbo.S_REWORK_MASTER'))
BEGIN
    BEGIN TRY
        CREATE UNIQUE INDEX UX_S_REWORK_MASTER_num ON dbo.S_REWORK_MASTER ([ReWork_Num]);
    END TRY
    BEGIN CATCH
        PRINT N'UX_S_REWORK_MASTER_num: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_REWORK_MASTER_date' AND object_id = OBJECT_ID(N'dbo.S_REWORK_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_REWORK_MASTER_date ON dbo.S_REWORK_MASTER ([Rework_Date]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_REWORK_MASTER_date: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_REWORK_MASTER_run' AND object_id = OBJECT_ID(N'dbo.S_REWORK_MASTER'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_REWORK_MASTER_run ON dbo.S_REWORK_MASTER ([OP_SEQ_SUB]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_REWORK_MASTER_run: ' + ERROR_MESSAGE();
    END CATCH
END
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_S_DATAREPORT1_idx' AND object_id = OBJECT_ID(N'dbo.S_DATAREPORT1'))
BEGIN
    BEGIN TRY
        CREATE INDEX IX_S_DATAREPORT1_idx ON dbo.S_DATAREPORT1 ([idx]);
    END TRY
    BEGIN CATCH
        PRINT N'IX_S_DATAREPORT1_idx: ' + ERROR_MESSAGE();
    END CATCH
END
GO
