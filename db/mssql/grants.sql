-- A least-privilege login for the shop-floor terminals. Run in the terminal's database as an
-- administrator, after replacing the login name and password below (or create the login
-- yourself and skip the first statement). Every terminal connects with this one login.
--
-- What it may do, and why:
--   * read the master data it shows and checks (products, bills of material, equipment,
--     processes, employees, codes, inspection standards, label numbers); it changes none;
--   * read and write the records it keeps: work orders, runs, defects, downtime, the two stock
--     ledgers, finished-goods receipts, lot history, inspection and rework results and the
--     move ticket's work table;
--   * take application locks (sp_getapplock, which every database user may run): the ledger
--     postings serialise per product with them.
-- It may not change any table's structure, run other procedures, or read other databases.
-- Temporary tables in tempdb need no grant.

-- CREATE LOGIN mes_terminal WITH PASSWORD = N'<password>', CHECK_POLICY = ON,
--     DEFAULT_DATABASE = MES_VORNA;

IF DATABASE_PRINCIPAL_ID(N'mes_terminal') IS NULL
    CREATE USER mes_terminal FOR LOGIN mes_terminal;
GO

IF DATABASE_PRINCIPAL_ID(N'mes_terminal_role') IS NULL
    CREATE ROLE mes_terminal_role;
GO

ALTER ROLE mes_terminal_role ADD MEMBER mes_terminal;
GO

-- Master data: read only.
GRANT SELECT ON dbo.B_PROCESS                 TO mes_terminal_role;
GRANT SELECT ON dbo.B_EQUIPMENT               TO mes_terminal_role;
GRANT SELECT ON dbo.B_EQUIPMENT_TIME          TO mes_terminal_role;
GRANT SELECT ON dbo.B_CAR                     TO mes_terminal_role;
GRANT SELECT ON dbo.B_PALETTE                 TO mes_terminal_role;
GRANT SELECT ON dbo.B_PRODUCT_TYPE            TO mes_terminal_role;
GRANT SELECT ON dbo.B_PRODUCT_MASTER          TO mes_terminal_role;
GRANT SELECT ON dbo.B_BOM                     TO mes_terminal_role;
GRANT SELECT ON dbo.B_EMPLOYEE                TO mes_terminal_role;
GRANT SELECT ON dbo.B_PROCESSBAD              TO mes_terminal_role;
GRANT SELECT ON dbo.B_PROCESSBAD1             TO mes_terminal_role;
GRANT SELECT ON dbo.B_BIGADONG                TO mes_terminal_role;
GRANT SELECT ON dbo.B_REWORK                  TO mes_terminal_role;
GRANT SELECT ON dbo.B_REWORK_SETTING          TO mes_terminal_role;
GRANT SELECT ON dbo.B_TESTLIST_TYPE           TO mes_terminal_role;
GRANT SELECT ON dbo.B_TESTLIST                TO mes_terminal_role;
GRANT SELECT ON dbo.B_PRODUCT_TESTLIST        TO mes_terminal_role;
GRANT SELECT ON dbo.Q_CHOJUNGJONGTEST_STD     TO mes_terminal_role;
GRANT SELECT ON dbo.Q_CHOJUNGJONGTEST_STD_SUB TO mes_terminal_role;
GRANT SELECT ON dbo.S_BARCODE                 TO mes_terminal_role;
GO

-- The terminal's own records.
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.B_JAKUPJISI_MASTER           TO mes_terminal_role;
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.P_SANGSAN_MASTER             TO mes_terminal_role;
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.P_BADQTY                     TO mes_terminal_role;
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.P_BIGADONG                   TO mes_terminal_role;
GRANT SELECT, INSERT, UPDATE         ON dbo.S_PRODUCT_STORE              TO mes_terminal_role;
GRANT SELECT, INSERT, UPDATE         ON dbo.P_PRODUCT_STORE              TO mes_terminal_role;
GRANT SELECT, INSERT                 ON dbo.P_PRODUCT_IPGO               TO mes_terminal_role;
GRANT SELECT, INSERT                 ON dbo.S_LOT_HISTORY                TO mes_terminal_role;
GRANT SELECT, INSERT                 ON dbo.S_GONGJUNGTEST_RESULT        TO mes_terminal_role;
GRANT SELECT, INSERT                 ON dbo.S_GONGJUNGTEST_RESULT_SUB    TO mes_terminal_role;
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.Q_CHOJUNGJONGTEST_RESULT     TO mes_terminal_role;
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.Q_CHOJUNGJONGTEST_RESULT_SUB TO mes_terminal_role;
GRANT SELECT, INSERT                 ON dbo.S_REWORK_MASTER              TO mes_terminal_role;
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.S_DATAREPORT1                TO mes_terminal_role;
GO
