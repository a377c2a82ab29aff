-- ZEL: tables and demo data, generated from demo/sql/*.sql (demo/schemascript.h); do not edit.
-- Run it on an empty database, in one transaction.

-- 10_core.sql
-- The demo scripts are written once for SQLite, PostgreSQL and SQL Server: DATETIME, IDENTITY and
-- NVARCHAR are spelt for each engine by SchemaScript (demo/schemascript.h).

CREATE TABLE [EMPRES] (
  [EmprCod] SMALLINT NOT NULL PRIMARY KEY,
  [EmprNom] NVARCHAR(40) NOT NULL
);

CREATE TABLE [SUCURS] (
  [SucuCod] SMALLINT NOT NULL PRIMARY KEY,
  [SucuNom] NVARCHAR(15) NOT NULL
);

CREATE TABLE [PUESTO] (
  [PuesNom] VARCHAR(10) NOT NULL PRIMARY KEY,
  [SucuCod] SMALLINT NOT NULL
);

CREATE TABLE [AUDITO] (
  [AudiNro] INT IDENTITY(1,1) PRIMARY KEY,
  [AudiFec] DATETIME NOT NULL,
  [UsuaCod] SMALLINT NOT NULL,
  [PuesNom] VARCHAR(10) NOT NULL,
  [SucuCod] SMALLINT NOT NULL,
  [AudiOpc] NVARCHAR(30) NOT NULL
);

-- The audit viewer reads newest first, a block at a time from a date and number on.
CREATE INDEX [AUDITO_FEC] ON [AUDITO] ([AudiFec], [AudiNro]);

CREATE TABLE [CLAVES] (
  [UsuaCod] SMALLINT NOT NULL PRIMARY KEY,
  [ClavHas] VARCHAR(128) NOT NULL,
  [ClavFec] DATETIME
);

INSERT INTO [EMPRES] ([EmprCod], [EmprNom]) VALUES (1, N'Compañía Demostración ZEL S.A.');

INSERT INTO [SUCURS] ([SucuCod], [SucuNom]) VALUES (1, 'Casa Central');
INSERT INTO [SUCURS] ([SucuCod], [SucuNom]) VALUES (2, 'Sucursal Norte');
INSERT INTO [SUCURS] ([SucuCod], [SucuNom]) VALUES (3, N'Suc. Peñarol');

INSERT INTO [PUESTO] ([PuesNom], [SucuCod]) VALUES ('CAJA01', 1);
INSERT INTO [PUESTO] ([PuesNom], [SucuCod]) VALUES ('DEPOSITO', 2);
INSERT INTO [PUESTO] ([PuesNom], [SucuCod]) VALUES ('VENTAS03', 3);

-- 20_menu.sql
-- Menu, rights and users of the demo database.
--
-- Module names used by the work options below (MenuOptPrg, at most 10 characters).
-- The program registry must know these names:
--   WEXPPROC   formula explorer: asks for a product and a date, then opens it
--   WEXPCARP   dossier explorer: asks for a dossier or a voucher, then opens it
--   WVZEL2     menu and permissions administration screen
--   WAUDITOR   audit viewer: option runs and changes of rights (the supervisor only)
-- Further work options of the demo menu (each may be registered as a program of its own,
-- or left unregistered, in which case running it is refused with a clear message):
--   VFACCONT VFACCRED VNOTCRED VREMSAL VREMANU VCLIALTA VCLICONS VLISTVTA
--   CORDCOMP CPROVEED CLISTCMP
--   PORDPROD PALTAFOR PCOPIFOR PIMPRFOR PCOSTFOR
--   SSTOCK SMOVSTK SLOTES
--   KASIENTO KBALANCE KMAYOR
--   SUSUARIO SAUDITOR
-- One option of the demo ("Copias de Seguridad") deliberately has no module.
--
-- Sub-menus are "M" followed by the menu they open, task menus "Z" likewise.
-- Icon keys: folder task menu work report tool doc (blank = default of the kind).

CREATE TABLE [OPCION] (
  [MenuCod]    SMALLINT NOT NULL,
  [MenuOpt]    SMALLINT NOT NULL,
  [MenuOptPrg] VARCHAR(10) NOT NULL DEFAULT '',
  [MenuOptNom] NVARCHAR(30) NOT NULL DEFAULT '',
  [MenuOptHlp] NVARCHAR(70) NOT NULL DEFAULT '',
  [MenuOptIco] VARCHAR(8)  NOT NULL DEFAULT '',
  PRIMARY KEY ([MenuCod], [MenuOpt])
);

CREATE TABLE [USUARI] (
  [UsuaCod]    SMALLINT NOT NULL PRIMARY KEY,
  [UsuaNom]    NVARCHAR(10) NOT NULL DEFAULT '',
  [UsuaFecBaj] DATETIME NULL
);

CREATE TABLE [RIGHTS] (
  [UsuaCod] SMALLINT NOT NULL,
  [MenuCod] SMALLINT NOT NULL,
  [MenuOpt] SMALLINT NOT NULL,
  [MenuTag] SMALLINT NOT NULL DEFAULT 0,
  PRIMARY KEY ([UsuaCod], [MenuCod], [MenuOpt])
);

CREATE INDEX [RIGHTS_MENU] ON [RIGHTS] ([MenuCod], [MenuOpt]);

-- Every grant and withdrawal of a right, written in the same transaction as the change:
-- who (AuPeUsu) did it, when, at which workstation and branch, to whose right (UsuaCod) to which
-- option; AuPeAcc 'O' for granted (otorgado), 'Q' for withdrawn (quitado).
CREATE TABLE [AUDPER] (
  [AuPeNro] INT IDENTITY(1,1) PRIMARY KEY,
  [AuPeFec] DATETIME NOT NULL,
  [AuPeUsu] SMALLINT NOT NULL,
  [PuesNom] VARCHAR(10) NOT NULL,
  [SucuCod] SMALLINT NOT NULL,
  [MenuCod] SMALLINT NOT NULL,
  [MenuOpt] SMALLINT NOT NULL,
  [UsuaCod] SMALLINT NOT NULL,
  [AuPeAcc] VARCHAR(1) NOT NULL
);

CREATE INDEX [AUDPER_FEC] ON [AUDPER] ([AuPeFec]);

-- Menu 1: the main menu.
INSERT INTO [OPCION] VALUES (1, 1, 'M2',       'Ventas',                   N'Facturación, clientes y consultas de ventas',                 'folder');
INSERT INTO [OPCION] VALUES (1, 2, 'M3',       'Compras',                  N'Órdenes de compra y proveedores',                             'folder');
INSERT INTO [OPCION] VALUES (1, 3, 'M4',       N'Producción',               N'Fórmulas y órdenes de producción',                            'folder');
INSERT INTO [OPCION] VALUES (1, 4, 'M5',       N'Stock y Depósitos',        'Existencias, movimientos y lotes',                            '');
INSERT INTO [OPCION] VALUES (1, 5, 'M6',       'Contabilidad',             'Asientos, mayor y balances',                                  'folder');
INSERT INTO [OPCION] VALUES (1, 6, 'M7',       'Sistema',                  N'Usuarios, permisos y auditoría',                              'tool');
INSERT INTO [OPCION] VALUES (1, 7, 'Z8',       'Tareas de Cierre',         'Procesos de cierre de fin de mes',                            'task');
INSERT INTO [OPCION] VALUES (1, 8, 'WEXPCARP', 'Explorar Carpeta',         'Explora una carpeta o un comprobante con sus documentos',     'doc');
INSERT INTO [OPCION] VALUES (1, 9, 'WEXPPROC', N'Explorador de Fórmulas',   N'Fórmula de producción de un producto vigente a una fecha',    '');

-- Menu 2: Ventas.
INSERT INTO [OPCION] VALUES (2, 1, 'M20',      N'Facturación',              N'Facturas, notas de crédito y remitos',                        'folder');
INSERT INTO [OPCION] VALUES (2, 2, 'M21',      'Clientes',                 'Alta y consulta de clientes',                                 'folder');
INSERT INTO [OPCION] VALUES (2, 3, 'WEXPCARP', 'Consulta de Comprobantes', N'Explora un comprobante de venta y lo vinculado a él',         'doc');
INSERT INTO [OPCION] VALUES (2, 4, 'VLISTVTA', 'Listado de Ventas',        N'Ventas por período, cliente y sucursal',                      'report');
INSERT INTO [OPCION] VALUES (2, 5, 'Z22',      'Cierre Diario de Caja',    'Cierre de caja de la sucursal',                               'task');

-- Menu 20: Facturación.
INSERT INTO [OPCION] VALUES (20, 1, 'VFACCONT', 'Factura Contado',         N'Emisión de facturas al contado',                              '');
INSERT INTO [OPCION] VALUES (20, 2, 'VFACCRED', N'Factura Crédito',         N'Emisión de facturas a crédito',                               '');
INSERT INTO [OPCION] VALUES (20, 3, 'VNOTCRED', N'Nota de Crédito',         'Devoluciones y bonificaciones a clientes',                    '');
INSERT INTO [OPCION] VALUES (20, 4, 'M23',      'Remitos',                 N'Remitos de salida y su anulación',                            'folder');

-- Menu 23: Remitos.
INSERT INTO [OPCION] VALUES (23, 1, 'VREMSAL',  'Remito de Salida',        N'Emisión de remitos de salida de mercadería',                  '');
INSERT INTO [OPCION] VALUES (23, 2, 'VREMANU',  N'Anulación de Remitos',    'Anula un remito emitido por error',                           '');

-- Menu 21: Clientes.
INSERT INTO [OPCION] VALUES (21, 1, 'VCLIALTA', 'Alta de Clientes',        N'Alta y modificación de clientes',                             '');
INSERT INTO [OPCION] VALUES (21, 2, 'VCLICONS', 'Consulta de Clientes',    'Saldos y movimientos de un cliente',                          'report');

-- Menu 22: Cierre Diario de Caja (task menu).
INSERT INTO [OPCION] VALUES (22, 1, 'KASIENTO', 'Asiento de Caja',         'Genera el asiento contable del cierre de caja',               '');

-- Menu 3: Compras.
INSERT INTO [OPCION] VALUES (3, 1, 'CORDCOMP', N'Órdenes de Compra',        N'Emisión y seguimiento de órdenes de compra',                  '');
INSERT INTO [OPCION] VALUES (3, 2, 'CPROVEED', 'Proveedores',              'Alta y consulta de proveedores',                              '');
INSERT INTO [OPCION] VALUES (3, 3, 'CLISTCMP', 'Listado de Compras',       N'Compras por período y proveedor',                             'report');

-- Menu 4: Producción.
INSERT INTO [OPCION] VALUES (4, 1, 'M40',      N'Fórmulas',                 N'Mantenimiento e informes de fórmulas',                        'folder');
INSERT INTO [OPCION] VALUES (4, 2, 'PORDPROD', N'Órdenes de Producción',    N'Emisión y cierre de órdenes de producción',                   '');
INSERT INTO [OPCION] VALUES (4, 3, 'WEXPPROC', N'Explorador de Fórmulas',   N'Fórmula de producción de un producto vigente a una fecha',    '');

-- Menu 40: Fórmulas.
INSERT INTO [OPCION] VALUES (40, 1, 'PALTAFOR', N'Alta de Fórmulas',        N'Alta de una fórmula de producción',                           '');
INSERT INTO [OPCION] VALUES (40, 2, 'PCOPIFOR', N'Copia de Fórmulas',       N'Copia una fórmula a otro producto o a otra fecha',            '');
INSERT INTO [OPCION] VALUES (40, 3, 'M41',      N'Informes de Fórmulas',    N'Impresión y costos de fórmulas',                              'folder');

-- Menu 41: Informes de Fórmulas.
INSERT INTO [OPCION] VALUES (41, 1, 'PIMPRFOR', N'Impresión de Fórmulas',   N'Imprime la fórmula de un producto',                           'report');
INSERT INTO [OPCION] VALUES (41, 2, 'PCOSTFOR', N'Costo de Fórmulas',       N'Costo de materias primas y horas de una fórmula',             'report');

-- Menu 5: Stock y Depósitos.
INSERT INTO [OPCION] VALUES (5, 1, 'SSTOCK',   'Existencias',              N'Existencias por depósito y producto',                         'report');
INSERT INTO [OPCION] VALUES (5, 2, 'SMOVSTK',  'Movimientos de Stock',     N'Entradas, salidas y transferencias entre depósitos',          '');
INSERT INTO [OPCION] VALUES (5, 3, 'SLOTES',   'Lotes',                    'Trazabilidad de lotes',                                       '');

-- Menu 6: Contabilidad.
INSERT INTO [OPCION] VALUES (6, 1, 'KASIENTO', 'Asientos',                 'Ingreso y consulta de asientos contables',                    '');
INSERT INTO [OPCION] VALUES (6, 2, 'KMAYOR',   'Mayor de Cuentas',         N'Movimientos de una cuenta en un período',                     'report');
INSERT INTO [OPCION] VALUES (6, 3, 'KBALANCE', 'Balance',                  'Balance de sumas y saldos',                                   'report');

-- Menu 7: Sistema.
INSERT INTO [OPCION] VALUES (7, 1, 'WVZEL2',   'Permisos por Opciones',    N'Usuarios permitidos y denegados por opción del menú',         'tool');
INSERT INTO [OPCION] VALUES (7, 2, 'SUSUARIO', 'Usuarios',                 'Alta y baja de usuarios',                                     'tool');
INSERT INTO [OPCION] VALUES (7, 3, 'SAUDITOR', N'Auditoría de Uso',         N'Qué usuario usó qué opción, dónde y cuándo',                  'report');
INSERT INTO [OPCION] VALUES (7, 4, '',         'Copias de Seguridad',      'Respaldo de la base de datos (a cargo del administrador)',    'tool');
INSERT INTO [OPCION] VALUES (7, 5, 'WAUDITOR', N'Visor de Auditoría',       'Usos de opciones y cambios de permisos, con filtros (supervisor)', 'report');

-- Menu 8: Tareas de Cierre (task menu).
INSERT INTO [OPCION] VALUES (8, 1, 'KBALANCE', 'Balance de Cierre',        'Balance al cierre del mes',                                   'report');
INSERT INTO [OPCION] VALUES (8, 2, 'SSTOCK',   'Inventario de Cierre',     'Existencias valorizadas al cierre del mes',                   'report');

-- Users. 1 is the supervisor. 9 has been withdrawn, 12 holds no option at all.
INSERT INTO [USUARI] VALUES (1,  'SUPERVISOR', NULL);
INSERT INTO [USUARI] VALUES (2,  'MGARCIA',    NULL);
INSERT INTO [USUARI] VALUES (3,  'JPEREZ',     NULL);
INSERT INTO [USUARI] VALUES (4,  'LRODRIGUEZ', NULL);
INSERT INTO [USUARI] VALUES (5,  'AFERNANDEZ', NULL);
INSERT INTO [USUARI] VALUES (6,  'CGONZALEZ',  NULL);
INSERT INTO [USUARI] VALUES (7,  'PMARTINEZ',  NULL);
INSERT INTO [USUARI] VALUES (8,  'SLOPEZ',     NULL);
INSERT INTO [USUARI] VALUES (9,  'RSANCHEZ',   '2024-03-31T00:00:00.000');
INSERT INTO [USUARI] VALUES (10, 'DROMERO',    NULL);
INSERT INTO [USUARI] VALUES (11, 'NSUAREZ',    NULL);
INSERT INTO [USUARI] VALUES (12, 'INVITADO',   NULL);

-- The supervisor holds every option. Favourites are marked in MenuTag.
INSERT INTO [RIGHTS] ([UsuaCod], [MenuCod], [MenuOpt], [MenuTag])
  SELECT 1, [MenuCod], [MenuOpt], 0 FROM [OPCION];
UPDATE [RIGHTS] SET [MenuTag] = 500 WHERE [UsuaCod] = 1 AND (
  ([MenuCod] = 1 AND [MenuOpt] = 9) OR ([MenuCod] = 7 AND [MenuOpt] = 1) OR ([MenuCod] = 2 AND [MenuOpt] = 4));

-- 2 MGARCIA: sales, with favourites.
INSERT INTO [RIGHTS] VALUES (2, 1, 1, 0);
INSERT INTO [RIGHTS] VALUES (2, 1, 8, 0);
INSERT INTO [RIGHTS] VALUES (2, 2, 1, 0);
INSERT INTO [RIGHTS] VALUES (2, 2, 2, 0);
INSERT INTO [RIGHTS] VALUES (2, 2, 3, 500);
INSERT INTO [RIGHTS] VALUES (2, 2, 4, 0);
INSERT INTO [RIGHTS] VALUES (2, 20, 1, 500);
INSERT INTO [RIGHTS] VALUES (2, 20, 2, 0);
INSERT INTO [RIGHTS] VALUES (2, 20, 3, 0);
INSERT INTO [RIGHTS] VALUES (2, 20, 4, 0);
INSERT INTO [RIGHTS] VALUES (2, 23, 1, 0);
INSERT INTO [RIGHTS] VALUES (2, 21, 1, 0);
INSERT INTO [RIGHTS] VALUES (2, 21, 2, 0);

-- 3 JPEREZ: invoicing only, and one right inside Remitos without the Remitos option itself.
INSERT INTO [RIGHTS] VALUES (3, 1, 1, 0);
INSERT INTO [RIGHTS] VALUES (3, 2, 1, 0);
INSERT INTO [RIGHTS] VALUES (3, 20, 1, 0);
INSERT INTO [RIGHTS] VALUES (3, 20, 2, 0);
INSERT INTO [RIGHTS] VALUES (3, 23, 2, 0);

-- 4 LRODRIGUEZ: production.
INSERT INTO [RIGHTS] VALUES (4, 1, 3, 0);
INSERT INTO [RIGHTS] VALUES (4, 1, 9, 500);
INSERT INTO [RIGHTS] VALUES (4, 4, 1, 0);
INSERT INTO [RIGHTS] VALUES (4, 4, 2, 0);
INSERT INTO [RIGHTS] VALUES (4, 4, 3, 0);
INSERT INTO [RIGHTS] VALUES (4, 40, 1, 0);
INSERT INTO [RIGHTS] VALUES (4, 40, 2, 0);
INSERT INTO [RIGHTS] VALUES (4, 40, 3, 0);
INSERT INTO [RIGHTS] VALUES (4, 41, 1, 0);
INSERT INTO [RIGHTS] VALUES (4, 41, 2, 500);

-- 5 AFERNANDEZ: purchases and stock.
INSERT INTO [RIGHTS] VALUES (5, 1, 2, 0);
INSERT INTO [RIGHTS] VALUES (5, 1, 4, 0);
INSERT INTO [RIGHTS] VALUES (5, 3, 1, 0);
INSERT INTO [RIGHTS] VALUES (5, 3, 2, 0);
INSERT INTO [RIGHTS] VALUES (5, 3, 3, 0);
INSERT INTO [RIGHTS] VALUES (5, 5, 1, 0);
INSERT INTO [RIGHTS] VALUES (5, 5, 2, 0);
INSERT INTO [RIGHTS] VALUES (5, 5, 3, 0);

-- 6 CGONZALEZ: accounting and the month-end tasks.
INSERT INTO [RIGHTS] VALUES (6, 1, 5, 0);
INSERT INTO [RIGHTS] VALUES (6, 1, 7, 0);
INSERT INTO [RIGHTS] VALUES (6, 6, 1, 0);
INSERT INTO [RIGHTS] VALUES (6, 6, 2, 0);
INSERT INTO [RIGHTS] VALUES (6, 6, 3, 500);
INSERT INTO [RIGHTS] VALUES (6, 8, 1, 0);
INSERT INTO [RIGHTS] VALUES (6, 8, 2, 0);

-- 7 PMARTINEZ: stock.
INSERT INTO [RIGHTS] VALUES (7, 1, 4, 0);
INSERT INTO [RIGHTS] VALUES (7, 5, 1, 500);
INSERT INTO [RIGHTS] VALUES (7, 5, 3, 0);

-- 8 SLOPEZ: the explorers from the main menu only.
INSERT INTO [RIGHTS] VALUES (8, 1, 8, 0);
INSERT INTO [RIGHTS] VALUES (8, 1, 9, 0);

-- 9 RSANCHEZ (withdrawn) kept old rights.
INSERT INTO [RIGHTS] VALUES (9, 1, 1, 0);
INSERT INTO [RIGHTS] VALUES (9, 2, 4, 0);

-- 10 DROMERO: sales queries.
INSERT INTO [RIGHTS] VALUES (10, 1, 1, 0);
INSERT INTO [RIGHTS] VALUES (10, 2, 3, 0);
INSERT INTO [RIGHTS] VALUES (10, 2, 4, 500);
INSERT INTO [RIGHTS] VALUES (10, 2, 2, 0);
INSERT INTO [RIGHTS] VALUES (10, 21, 2, 0);

-- 11 NSUAREZ: system administration without the supervisor's powers.
INSERT INTO [RIGHTS] VALUES (11, 1, 6, 0);
INSERT INTO [RIGHTS] VALUES (11, 7, 2, 0);
INSERT INTO [RIGHTS] VALUES (11, 7, 3, 0);
INSERT INTO [RIGHTS] VALUES (11, 7, 4, 0);

-- 30_formula.sql
-- Products, their production formulas (type 'X'), raw materials, labour hours and activities.
--
-- Product codes: 1xxx finished goods, 2xxx semi-finished (have formulas of their own),
-- 3xxx raw materials and packaging, 4xxx services.
-- Dates are stored in the form the ODBC driver writes timestamps: 'YYYY-MM-DD HH:MM:SS.000'.
-- Deliberate gaps that the explorer must cope with:
--   material 3999 is used by a formula but has no PRODUC row (dropped from the catalogue);
--   activity 99 is used by a formula but has no ACTIVI row;
--   2005 "Masa madre" contains itself (a part of each batch starts the next one);
--   1004 and 1005 are producible but have no formula yet; 4001 is a service, not producible;
--   1006 belongs to a subfamily that has no SUBFAM row.

CREATE TABLE [SUBFAM] (
  [Cod_famili] SMALLINT NOT NULL,
  [SFamCod]    SMALLINT NOT NULL,
  [SFamDes]    NVARCHAR(30) NOT NULL DEFAULT '',
  [PdxActua]   CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY ([Cod_famili], [SFamCod])
);

CREATE TABLE [PRODUC] (
  [Cod_prod]   DECIMAL(15,0) NOT NULL PRIMARY KEY,
  [Des_prod]   NVARCHAR(40) NOT NULL DEFAULT '',
  [Cod_famili] SMALLINT NOT NULL DEFAULT 0,
  [SFamCod]    SMALLINT NOT NULL DEFAULT 0
);

CREATE TABLE [PRPROM] (
  [PrPrProd]   DECIMAL(15,0) NOT NULL,
  [PrPrTipo]   CHAR(4) NOT NULL,
  [PrPrInicio] DATETIME NOT NULL,
  [PrPrPrev]   INTEGER NOT NULL DEFAULT 0,
  [PrPrDias]   SMALLINT NOT NULL DEFAULT 0,
  [PrPrHoras]  SMALLINT NOT NULL DEFAULT 0,
  [PrPrMinuto] SMALLINT NOT NULL DEFAULT 0,
  [PrPrObs]    NVARCHAR(40) NOT NULL DEFAULT '',
  PRIMARY KEY ([PrPrProd], [PrPrTipo], [PrPrInicio])
);

CREATE TABLE [PRMP] (
  [PrPrProd]   DECIMAL(15,0) NOT NULL,
  [PrPrTipo]   CHAR(4) NOT NULL,
  [PrPrInicio] DATETIME NOT NULL,
  [PrPrMatP]   DECIMAL(15,0) NOT NULL,
  [PrPrMPRef]  FLOAT NOT NULL DEFAULT 0,
  [PrPrMPCant] FLOAT NOT NULL DEFAULT 0,
  [PrPrMPCrit] CHAR(4) NOT NULL DEFAULT '',
  [PrPrMPReca] FLOAT NOT NULL DEFAULT 0,
  PRIMARY KEY ([PrPrProd], [PrPrTipo], [PrPrInicio], [PrPrMatP])
);
-- where-used looks the lines up by the material they use
CREATE INDEX [PRMP_MATP] ON [PRMP] ([PrPrMatP], [PrPrTipo], [PrPrInicio]);

CREATE TABLE [ACTIVI] (
  [ActiCod] SMALLINT NOT NULL PRIMARY KEY,
  [ActiDes] NVARCHAR(30) NOT NULL DEFAULT ''
);

CREATE TABLE [ZHORAS] (
  [PrPrProd]   DECIMAL(15,0) NOT NULL,
  [PrPrTipo]   CHAR(4) NOT NULL,
  [PrPrInicio] DATETIME NOT NULL,
  [ActiCod]    SMALLINT NOT NULL,
  [PrPrHabRef] FLOAT NOT NULL DEFAULT 0,
  [PrPrHabCan] FLOAT NOT NULL DEFAULT 0,
  [PrPrHabPct] FLOAT NOT NULL DEFAULT 0,
  PRIMARY KEY ([PrPrProd], [PrPrTipo], [PrPrInicio], [ActiCod])
);

INSERT INTO [SUBFAM] VALUES (1, 1, 'Tortas', 'S');
INSERT INTO [SUBFAM] VALUES (1, 2, 'Alfajores', 'S');
INSERT INTO [SUBFAM] VALUES (1, 3, 'Panificados', 'S');
INSERT INTO [SUBFAM] VALUES (2, 1, 'Masas y rellenos', 'S');
INSERT INTO [SUBFAM] VALUES (3, 1, N'Harinas y azúcares', 'N');
INSERT INTO [SUBFAM] VALUES (3, 2, N'Lácteos y huevos', 'N');
INSERT INTO [SUBFAM] VALUES (3, 3, 'Esencias y cacao', 'N');
INSERT INTO [SUBFAM] VALUES (3, 4, 'Envases', 'N');
INSERT INTO [SUBFAM] VALUES (4, 1, 'Servicios', 'N');

INSERT INTO [PRODUC] VALUES (1001, 'Torta de chocolate rellena', 1, 1);
INSERT INTO [PRODUC] VALUES (1002, 'Alfajor de maicena x 12', 1, 2);
INSERT INTO [PRODUC] VALUES (1003, 'Pan dulce con frutas 1 kg', 1, 3);
INSERT INTO [PRODUC] VALUES (1004, N'Budín de limón', 1, 3);
INSERT INTO [PRODUC] VALUES (1005, 'Torta Selva Negra', 1, 1);
INSERT INTO [PRODUC] VALUES (1006, 'Pan de campo (muestra)', 9, 9);
INSERT INTO [PRODUC] VALUES (2001, 'Bizcochuelo de chocolate', 2, 1);
INSERT INTO [PRODUC] VALUES (2002, 'Relleno de dulce de leche', 2, 1);
INSERT INTO [PRODUC] VALUES (2003, 'Crema chantilly', 2, 1);
INSERT INTO [PRODUC] VALUES (2004, 'Tapas de maicena', 2, 1);
INSERT INTO [PRODUC] VALUES (2005, 'Masa madre', 2, 1);
INSERT INTO [PRODUC] VALUES (3001, 'Cobertura de chocolate semiamargo', 3, 3);
INSERT INTO [PRODUC] VALUES (3002, 'Harina 0000', 3, 1);
INSERT INTO [PRODUC] VALUES (3003, N'Azúcar refinada', 3, 1);
INSERT INTO [PRODUC] VALUES (3004, 'Huevos (docena)', 3, 2);
INSERT INTO [PRODUC] VALUES (3005, 'Cacao amargo', 3, 3);
INSERT INTO [PRODUC] VALUES (3006, 'Manteca', 3, 2);
INSERT INTO [PRODUC] VALUES (3007, 'Dulce de leche repostero', 3, 2);
INSERT INTO [PRODUC] VALUES (3008, 'Crema de leche', 3, 2);
INSERT INTO [PRODUC] VALUES (3009, 'Esencia de vainilla', 3, 3);
INSERT INTO [PRODUC] VALUES (3010, N'Caja de cartón 30x30', 3, 4);
INSERT INTO [PRODUC] VALUES (3011, 'Coco rallado', 3, 1);
INSERT INTO [PRODUC] VALUES (3012, 'Bolsa de polipropileno', 3, 4);
INSERT INTO [PRODUC] VALUES (3013, N'Almidón de maíz', 3, 1);
INSERT INTO [PRODUC] VALUES (3014, 'Frutas abrillantadas', 3, 1);
INSERT INTO [PRODUC] VALUES (3015, 'Agua', 3, 1);
INSERT INTO [PRODUC] VALUES (3016, N'Caja de cartón 20x20', 3, 4);
INSERT INTO [PRODUC] VALUES (4001, 'Servicio de entrega a domicilio', 4, 1);

INSERT INTO [ACTIVI] VALUES (1, 'Amasado');
INSERT INTO [ACTIVI] VALUES (2, 'Horneado');
INSERT INTO [ACTIVI] VALUES (3, 'Decorado');
INSERT INTO [ACTIVI] VALUES (4, 'Envasado');
INSERT INTO [ACTIVI] VALUES (5, 'Control de calidad');
INSERT INTO [ACTIVI] VALUES (6, 'Enfriado');
INSERT INTO [ACTIVI] VALUES (7, 'Batido');

-- Torta de chocolate: two versions; the 2024 one changed the box and the surcharge.
INSERT INTO [PRPROM] VALUES (1001, 'X', '2023-01-02T00:00:00.000', 1200, 1, 0, 30, 'Conservar refrigerada');
INSERT INTO [PRMP] VALUES (1001, 'X', '2023-01-02T00:00:00.000', 2001, 1, 1, 'UNI', 0);
INSERT INTO [PRMP] VALUES (1001, 'X', '2023-01-02T00:00:00.000', 2002, 1, 0.6, 'KG', 5);
INSERT INTO [PRMP] VALUES (1001, 'X', '2023-01-02T00:00:00.000', 3001, 1, 0.25, 'KG', 0);
INSERT INTO [PRMP] VALUES (1001, 'X', '2023-01-02T00:00:00.000', 3016, 1, 1, 'UNI', 0);
INSERT INTO [ZHORAS] VALUES (1001, 'X', '2023-01-02T00:00:00.000', 3, 1, 0.5, 0);
INSERT INTO [ZHORAS] VALUES (1001, 'X', '2023-01-02T00:00:00.000', 4, 1, 0.1, 0);

INSERT INTO [PRPROM] VALUES (1001, 'X', '2024-06-01T00:00:00.000', 1250, 1, 2, 0, N'Conservar refrigerada, 5 días');
INSERT INTO [PRMP] VALUES (1001, 'X', '2024-06-01T00:00:00.000', 2001, 1, 1, 'UNI', 0);
INSERT INTO [PRMP] VALUES (1001, 'X', '2024-06-01T00:00:00.000', 2002, 1, 0.6, 'KG', 12.5);
INSERT INTO [PRMP] VALUES (1001, 'X', '2024-06-01T00:00:00.000', 2003, 1, 0.2, 'KG', 0);
INSERT INTO [PRMP] VALUES (1001, 'X', '2024-06-01T00:00:00.000', 3001, 1, 0.25, 'KG', 0);
INSERT INTO [PRMP] VALUES (1001, 'X', '2024-06-01T00:00:00.000', 3010, 1, 1, 'UNI', 0);
INSERT INTO [ZHORAS] VALUES (1001, 'X', '2024-06-01T00:00:00.000', 3, 1, 0.75, 10);
INSERT INTO [ZHORAS] VALUES (1001, 'X', '2024-06-01T00:00:00.000', 4, 1, 0.1, 0);
INSERT INTO [ZHORAS] VALUES (1001, 'X', '2024-06-01T00:00:00.000', 5, 1, 0.05, 0);

-- Bizcochuelo: the 2024 version adds butter.
INSERT INTO [PRPROM] VALUES (2001, 'X', '2022-03-01T00:00:00.000', 310, 0, 1, 15, '');
INSERT INTO [PRMP] VALUES (2001, 'X', '2022-03-01T00:00:00.000', 3002, 1, 0.3, 'KG', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2022-03-01T00:00:00.000', 3003, 1, 0.25, 'KG', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2022-03-01T00:00:00.000', 3004, 1, 0.5, 'DOC', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2022-03-01T00:00:00.000', 3005, 1, 0.05, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (2001, 'X', '2022-03-01T00:00:00.000', 7, 1, 0.25, 0);
INSERT INTO [ZHORAS] VALUES (2001, 'X', '2022-03-01T00:00:00.000', 2, 1, 0.75, 0);

INSERT INTO [PRPROM] VALUES (2001, 'X', '2024-09-01T00:00:00.000', 320, 0, 1, 20, 'Horno a 180 grados');
INSERT INTO [PRMP] VALUES (2001, 'X', '2024-09-01T00:00:00.000', 3002, 1, 0.3, 'KG', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2024-09-01T00:00:00.000', 3003, 1, 0.25, 'KG', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2024-09-01T00:00:00.000', 3004, 1, 0.5, 'DOC', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2024-09-01T00:00:00.000', 3005, 1, 0.06, 'KG', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2024-09-01T00:00:00.000', 3006, 1, 0.1, 'KG', 3);
INSERT INTO [ZHORAS] VALUES (2001, 'X', '2024-09-01T00:00:00.000', 7, 1, 0.25, 0);
INSERT INTO [ZHORAS] VALUES (2001, 'X', '2024-09-01T00:00:00.000', 2, 1, 0.75, 0);
INSERT INTO [ZHORAS] VALUES (2001, 'X', '2024-09-01T00:00:00.000', 6, 1, 0.5, 0);

-- Relleno de dulce de leche (uses the chantilly since 2024).
INSERT INTO [PRPROM] VALUES (2002, 'X', '2022-03-01T00:00:00.000', 45, 0, 0, 20, '');
INSERT INTO [PRMP] VALUES (2002, 'X', '2022-03-01T00:00:00.000', 3007, 1, 0.9, 'KG', 0);
INSERT INTO [PRMP] VALUES (2002, 'X', '2022-03-01T00:00:00.000', 3009, 1, 0.01, 'LT', 0);
INSERT INTO [ZHORAS] VALUES (2002, 'X', '2022-03-01T00:00:00.000', 7, 1, 0.2, 0);

INSERT INTO [PRPROM] VALUES (2002, 'X', '2024-01-15T00:00:00.000', 48, 0, 0, 25, N'Batir en frío');
INSERT INTO [PRMP] VALUES (2002, 'X', '2024-01-15T00:00:00.000', 3007, 1, 0.8, 'KG', 0);
INSERT INTO [PRMP] VALUES (2002, 'X', '2024-01-15T00:00:00.000', 2003, 1, 0.2, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (2002, 'X', '2024-01-15T00:00:00.000', 7, 1, 0.25, 0);

-- Crema chantilly: no process data row (header never loaded), and an activity that no longer exists.
INSERT INTO [PRMP] VALUES (2003, 'X', '2022-03-01T00:00:00.000', 3008, 1, 0.8, 'LT', 0);
INSERT INTO [PRMP] VALUES (2003, 'X', '2022-03-01T00:00:00.000', 3003, 1, 0.15, 'KG', 0);
INSERT INTO [PRMP] VALUES (2003, 'X', '2022-03-01T00:00:00.000', 3009, 1, 0.005, 'LT', 0);
INSERT INTO [ZHORAS] VALUES (2003, 'X', '2022-03-01T00:00:00.000', 7, 1, 0.1, 0);
INSERT INTO [ZHORAS] VALUES (2003, 'X', '2022-03-01T00:00:00.000', 99, 1, 0.1, 0);

-- Tapas de maicena: one material was dropped from the catalogue.
INSERT INTO [PRPROM] VALUES (2004, 'X', '2023-05-10T00:00:00.000', 500, 0, 2, 0, 'Rinde 24 tapas');
INSERT INTO [PRMP] VALUES (2004, 'X', '2023-05-10T00:00:00.000', 3013, 1, 0.3, 'KG', 0);
INSERT INTO [PRMP] VALUES (2004, 'X', '2023-05-10T00:00:00.000', 3002, 1, 0.2, 'KG', 0);
INSERT INTO [PRMP] VALUES (2004, 'X', '2023-05-10T00:00:00.000', 3006, 1, 0.2, 'KG', 0);
INSERT INTO [PRMP] VALUES (2004, 'X', '2023-05-10T00:00:00.000', 3999, 1, 0.01, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (2004, 'X', '2023-05-10T00:00:00.000', 1, 1, 0.5, 0);
INSERT INTO [ZHORAS] VALUES (2004, 'X', '2023-05-10T00:00:00.000', 2, 1, 0.3, 0);

-- Masa madre: each batch keeps a part of the previous one.
INSERT INTO [PRPROM] VALUES (2005, 'X', '2021-01-04T00:00:00.000', 5, 1, 0, 0, 'Refrescar cada 24 horas');
INSERT INTO [PRMP] VALUES (2005, 'X', '2021-01-04T00:00:00.000', 3002, 1, 0.5, 'KG', 0);
INSERT INTO [PRMP] VALUES (2005, 'X', '2021-01-04T00:00:00.000', 3015, 1, 0.5, 'LT', 0);
INSERT INTO [PRMP] VALUES (2005, 'X', '2021-01-04T00:00:00.000', 2005, 1, 0.1, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (2005, 'X', '2021-01-04T00:00:00.000', 1, 1, 0.1, 0);

-- Alfajores.
INSERT INTO [PRPROM] VALUES (1002, 'X', '2023-05-10T00:00:00.000', 800, 0, 3, 30, '');
INSERT INTO [PRMP] VALUES (1002, 'X', '2023-05-10T00:00:00.000', 2004, 1, 24, 'UNI', 0);
INSERT INTO [PRMP] VALUES (1002, 'X', '2023-05-10T00:00:00.000', 2002, 1, 0.4, 'KG', 12.5);
INSERT INTO [PRMP] VALUES (1002, 'X', '2023-05-10T00:00:00.000', 3011, 1, 0.05, 'KG', 0);
INSERT INTO [PRMP] VALUES (1002, 'X', '2023-05-10T00:00:00.000', 3012, 1, 1, 'UNI', 0);
INSERT INTO [ZHORAS] VALUES (1002, 'X', '2023-05-10T00:00:00.000', 3, 1, 0.5, 0);
INSERT INTO [ZHORAS] VALUES (1002, 'X', '2023-05-10T00:00:00.000', 4, 1, 0.2, 0);

-- Pan dulce: slow, with sourdough.
INSERT INTO [PRPROM] VALUES (1003, 'X', '2023-11-01T00:00:00.000', 2400, 2, 0, 0, '   ');
INSERT INTO [PRMP] VALUES (1003, 'X', '2023-11-01T00:00:00.000', 2005, 1, 0.2, 'KG', 0);
INSERT INTO [PRMP] VALUES (1003, 'X', '2023-11-01T00:00:00.000', 3002, 1, 0.5, 'KG', 0);
INSERT INTO [PRMP] VALUES (1003, 'X', '2023-11-01T00:00:00.000', 3003, 1, 0.15, 'KG', 0);
INSERT INTO [PRMP] VALUES (1003, 'X', '2023-11-01T00:00:00.000', 3004, 1, 0.25, 'DOC', 0);
INSERT INTO [PRMP] VALUES (1003, 'X', '2023-11-01T00:00:00.000', 3014, 1, 0.2, 'KG', 8);
INSERT INTO [ZHORAS] VALUES (1003, 'X', '2023-11-01T00:00:00.000', 1, 1, 0.75, 0);
INSERT INTO [ZHORAS] VALUES (1003, 'X', '2023-11-01T00:00:00.000', 2, 1, 1, 0);
INSERT INTO [ZHORAS] VALUES (1003, 'X', '2023-11-01T00:00:00.000', 4, 1, 0.1, 0);

-- 40_dossier.sql
-- Dossiers and the vouchers linked to them, for the dossier explorer of the demo database.
--
-- A dossier ([CARPET], type in [CARPTI]) gathers vouchers of the four systems through [CARCOM]:
--   VEN  sales vouchers    [VENCAB] lines [VENLIN] due dates [VENVTO] deliveries [VENENT]
--   COM  purchase vouchers [COMCAB] lines [COMLIN] due dates [COMVTO] deliveries [COMENT]
--   STK  stock vouchers    [STKCAB] lines [STKLIN]
--   CYF  payment vouchers  [CYFCAB] lines [CYFLIN] (each line pays with a document)
--   CON  accounting entries [ASIENT] lines [ASILIN] (identified by type, number and date)
-- Documents (cheques, transfers, promissory notes) are [DOCVAL], their movements [DOCMOV];
-- [DOCUME] tells the debtor of a sales payment voucher. Lots of products are [LOTES].
-- Product codes are those of [PRODUC]; every date is stored as 'YYYY-MM-DD HH:MM:SS.000'.

CREATE TABLE [CARPTI] (
  [CarpTipo]   CHAR(4) NOT NULL PRIMARY KEY,
  [CarpTipoDe] NCHAR(30) NOT NULL DEFAULT ''
);

CREATE TABLE [CARPET] (
  [CarpTip] CHAR(4) NOT NULL,
  [CarpNro] INTEGER NOT NULL,
  [CarpDes] NVARCHAR(40) NOT NULL DEFAULT '',
  [CarpFec] DATETIME NOT NULL,
  [CarpRes] NVARCHAR(20) NOT NULL DEFAULT '',
  [CarpEst] CHAR(1) NOT NULL DEFAULT 'A',
  PRIMARY KEY ([CarpTip], [CarpNro])
);

CREATE TABLE [CARCOM] (
  [CaCoTip] CHAR(4) NOT NULL,
  [CaCoNro] INTEGER NOT NULL,
  [CaCoOrd] INTEGER NOT NULL,
  [CaCoSis] CHAR(3) NOT NULL,
  [CaCoCTi] NCHAR(7) NOT NULL,
  [CaCoCNr] INTEGER NOT NULL,
  [CaCoCta] INTEGER NOT NULL DEFAULT 0,
  [CaCoFec] DATETIME NULL,
  PRIMARY KEY ([CaCoTip], [CaCoNro], [CaCoOrd])
);
CREATE INDEX [CARCOM_COMP] ON [CARCOM] ([CaCoSis], [CaCoCTi], [CaCoCNr]);

CREATE TABLE [VENCAB] (
  [VeCaTip] NCHAR(7) NOT NULL,
  [VeCaNro] INTEGER NOT NULL,
  [VeCaFec] DATETIME NOT NULL,
  [VeCaCli] INTEGER NOT NULL DEFAULT 0,
  [VeCaNom] NVARCHAR(40) NOT NULL DEFAULT '',
  [VeCaMon] CHAR(3) NOT NULL DEFAULT 'UYU',
  [VeCaTot] DECIMAL(15,2) NOT NULL DEFAULT 0,
  [VeCaObs] NVARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY ([VeCaTip], [VeCaNro])
);

CREATE TABLE [VENLIN] (
  [VeLiTip] NCHAR(7) NOT NULL,
  [VeLiNro] INTEGER NOT NULL,
  [VeLiLin] SMALLINT NOT NULL,
  [VeLiPro] DECIMAL(15,0) NOT NULL,
  [VeLiDes] NVARCHAR(40) NOT NULL DEFAULT '',
  [VeLiCan] DECIMAL(15,3) NOT NULL DEFAULT 0,
  [VeLiPre] DECIMAL(15,2) NOT NULL DEFAULT 0,
  [VeLiLot] CHAR(15) NOT NULL DEFAULT '',
  [VeLiInf] NVARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY ([VeLiTip], [VeLiNro], [VeLiLin])
);

CREATE TABLE [VENVTO] (
  [VeVeTip] NCHAR(7) NOT NULL,
  [VeVeNro] INTEGER NOT NULL,
  [VeVeCuo] SMALLINT NOT NULL,
  [VeVeFec] DATETIME NOT NULL,
  [VeVeImp] DECIMAL(15,2) NOT NULL DEFAULT 0,
  [VeVeSal] DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY ([VeVeTip], [VeVeNro], [VeVeCuo])
);

CREATE TABLE [VENENT] (
  [VeEnTip] NCHAR(7) NOT NULL,
  [VeEnNro] INTEGER NOT NULL,
  [VeEnOrd] SMALLINT NOT NULL,
  [VeEnFec] DATETIME NOT NULL,
  [VeEnLin] SMALLINT NOT NULL,
  [VeEnCan] DECIMAL(15,3) NOT NULL DEFAULT 0,
  [VeEnRem] INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY ([VeEnTip], [VeEnNro], [VeEnOrd])
);

CREATE TABLE [COMCAB] (
  [CoCaTip] NCHAR(7) NOT NULL,
  [CoCaNro] INTEGER NOT NULL,
  [CoCaCta] INTEGER NOT NULL,
  [CoCaFec] DATETIME NOT NULL,
  [CoCaNom] NVARCHAR(40) NOT NULL DEFAULT '',
  [CoCaMon] CHAR(3) NOT NULL DEFAULT 'UYU',
  [CoCaTot] DECIMAL(15,2) NOT NULL DEFAULT 0,
  [CoCaObs] NVARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY ([CoCaTip], [CoCaNro], [CoCaCta])
);

CREATE TABLE [COMLIN] (
  [CoLiTip] NCHAR(7) NOT NULL,
  [CoLiNro] INTEGER NOT NULL,
  [CoLiCta] INTEGER NOT NULL,
  [CoLiLin] SMALLINT NOT NULL,
  [CoLiPro] DECIMAL(15,0) NOT NULL,
  [CoLiDes] NVARCHAR(40) NOT NULL DEFAULT '',
  [CoLiCan] DECIMAL(15,3) NOT NULL DEFAULT 0,
  [CoLiPre] DECIMAL(15,2) NOT NULL DEFAULT 0,
  [CoLiLot] CHAR(15) NOT NULL DEFAULT '',
  [CoLiInf] NVARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY ([CoLiTip], [CoLiNro], [CoLiCta], [CoLiLin])
);

CREATE TABLE [COMVTO] (
  [CoVeTip] NCHAR(7) NOT NULL,
  [CoVeNro] INTEGER NOT NULL,
  [CoVeCta] INTEGER NOT NULL,
  [CoVeCuo] SMALLINT NOT NULL,
  [CoVeFec] DATETIME NOT NULL,
  [CoVeImp] DECIMAL(15,2) NOT NULL DEFAULT 0,
  [CoVeSal] DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY ([CoVeTip], [CoVeNro], [CoVeCta], [CoVeCuo])
);

CREATE TABLE [COMENT] (
  [CoEnTip] NCHAR(7) NOT NULL,
  [CoEnNro] INTEGER NOT NULL,
  [CoEnCta] INTEGER NOT NULL,
  [CoEnOrd] SMALLINT NOT NULL,
  [CoEnFec] DATETIME NOT NULL,
  [CoEnLin] SMALLINT NOT NULL,
  [CoEnCan] DECIMAL(15,3) NOT NULL DEFAULT 0,
  [CoEnRem] INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY ([CoEnTip], [CoEnNro], [CoEnCta], [CoEnOrd])
);

CREATE TABLE [STKCAB] (
  [StCaTip] CHAR(4) NOT NULL,
  [StCaNro] INTEGER NOT NULL,
  [StCaSis] CHAR(3) NOT NULL DEFAULT 'STK',
  [StCaFec] DATETIME NOT NULL,
  [StCaDeO] NVARCHAR(20) NOT NULL DEFAULT '',
  [StCaDeD] NVARCHAR(20) NOT NULL DEFAULT '',
  [StCaObs] NVARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY ([StCaTip], [StCaNro])
);

CREATE TABLE [STKLIN] (
  [StLiTip] CHAR(4) NOT NULL,
  [StLiNro] INTEGER NOT NULL,
  [StLiLin] SMALLINT NOT NULL,
  [StLiPro] DECIMAL(15,0) NOT NULL,
  [StLiDes] NVARCHAR(40) NOT NULL DEFAULT '',
  [StLiCan] DECIMAL(15,3) NOT NULL DEFAULT 0,
  [StLiLot] CHAR(15) NOT NULL DEFAULT '',
  PRIMARY KEY ([StLiTip], [StLiNro], [StLiLin])
);

CREATE TABLE [CYFCAB] (
  [CyCaTip] CHAR(4) NOT NULL,
  [CyCaNro] INTEGER NOT NULL,
  [CyCaFec] DATETIME NOT NULL,
  [CyCaCon] NVARCHAR(40) NOT NULL DEFAULT '',
  [CyCaImp] DECIMAL(15,2) NOT NULL DEFAULT 0,
  [CyCaCaj] VARCHAR(15) NOT NULL DEFAULT '',
  PRIMARY KEY ([CyCaTip], [CyCaNro])
);

CREATE TABLE [CYFLIN] (
  [CyLiTip] CHAR(4) NOT NULL,
  [CyLiNro] INTEGER NOT NULL,
  [CyLiLin] SMALLINT NOT NULL,
  [CyLiCod] CHAR(4) NOT NULL,
  [CyLiRef] CHAR(12) NOT NULL,
  [CyLiDNr] INTEGER NOT NULL,
  [CyLiImp] DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY ([CyLiTip], [CyLiNro], [CyLiLin])
);

CREATE TABLE [ASIENT] (
  [AsieTip] CHAR(4) NOT NULL,
  [AsieNro] INTEGER NOT NULL,
  [AsieFec] DATETIME NOT NULL,
  [AsieDes] NVARCHAR(40) NOT NULL DEFAULT '',
  PRIMARY KEY ([AsieTip], [AsieNro], [AsieFec])
);

CREATE TABLE [ASILIN] (
  [AsLiTip] CHAR(4) NOT NULL,
  [AsLiNro] INTEGER NOT NULL,
  [AsLiFec] DATETIME NOT NULL,
  [AsLiLin] SMALLINT NOT NULL,
  [AsLiCta] INTEGER NOT NULL,
  [AsLiDes] NVARCHAR(40) NOT NULL DEFAULT '',
  [AsLiDeb] DECIMAL(15,2) NOT NULL DEFAULT 0,
  [AsLiHab] DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY ([AsLiTip], [AsLiNro], [AsLiFec], [AsLiLin])
);

CREATE TABLE [DOCUME] (
  [DocuTip]    NCHAR(7) NOT NULL,
  [DocuNro]    INTEGER NOT NULL,
  [Nro_deudor] INTEGER NOT NULL DEFAULT 0,
  [DocuFec]    DATETIME NULL,
  [DocuImp]    DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY ([DocuTip], [DocuNro])
);

CREATE TABLE [DOCVAL] (
  [DoVaCod] CHAR(4) NOT NULL,
  [DoVaRef] CHAR(12) NOT NULL,
  [DoVaNro] INTEGER NOT NULL,
  [DoVaFec] DATETIME NOT NULL,
  [DoVaVto] DATETIME NULL,
  [DoVaBco] NVARCHAR(20) NOT NULL DEFAULT '',
  [DoVaImp] DECIMAL(15,2) NOT NULL DEFAULT 0,
  [DoVaDeu] INTEGER NOT NULL DEFAULT 0,
  [DoVaEst] VARCHAR(12) NOT NULL DEFAULT '',
  [DoVaSis] CHAR(3) NOT NULL DEFAULT '',
  [DoVaCTi] NCHAR(7) NOT NULL DEFAULT '',
  [DoVaCNr] INTEGER NOT NULL DEFAULT 0,
  [DoVaCta] INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY ([DoVaCod], [DoVaRef], [DoVaNro])
);
CREATE INDEX [DOCVAL_COMP] ON [DOCVAL] ([DoVaSis], [DoVaCTi], [DoVaCNr]);

CREATE TABLE [DOCMOV] (
  [DoMoCod] CHAR(4) NOT NULL,
  [DoMoRef] CHAR(12) NOT NULL,
  [DoMoNro] INTEGER NOT NULL,
  [DoMoSec] SMALLINT NOT NULL,
  [DoMoFec] DATETIME NOT NULL,
  [DoMoDes] NVARCHAR(40) NOT NULL DEFAULT '',
  [DoMoSis] CHAR(3) NOT NULL DEFAULT '',
  [DoMoCTi] NCHAR(7) NOT NULL DEFAULT '',
  [DoMoCNr] INTEGER NOT NULL DEFAULT 0,
  [DoMoCta] INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY ([DoMoCod], [DoMoRef], [DoMoNro], [DoMoSec])
);

CREATE TABLE [LOTES] (
  [LoteProd] DECIMAL(15,0) NOT NULL,
  [LoteCod]  CHAR(15) NOT NULL,
  [LoteFec]  DATETIME NOT NULL,
  [LoteVto]  DATETIME NULL,
  [LoteCan]  DECIMAL(15,3) NOT NULL DEFAULT 0,
  [LoteObs]  NVARCHAR(40) NOT NULL DEFAULT '',
  PRIMARY KEY ([LoteProd], [LoteCod])
);

INSERT INTO [CARPTI] VALUES ('IMPO', N'Importación');
INSERT INTO [CARPTI] VALUES ('EXPO', N'Exportación');
INSERT INTO [CARPTI] VALUES ('LICI', N'Licitación');
INSERT INTO [CARPTI] VALUES ('OBRA', N'Obra y ampliación de planta');
INSERT INTO [CARPTI] VALUES ('SERV', N'Servicio técnico');

INSERT INTO [CARPET] VALUES ('IMPO', 1001, N'Importación cacao Ecuador', '2024-02-05T00:00:00.000', N'M. Rodríguez', 'A');
INSERT INTO [CARPET] VALUES ('IMPO', 1002, N'Importación moldes de acero Italia', '2024-04-18T00:00:00.000', N'M. Rodríguez', 'A');
INSERT INTO [CARPET] VALUES ('EXPO', 2001, N'Exportación alfajores a Brasil', '2024-03-01T00:00:00.000', N'L. Fernández', 'A');
INSERT INTO [CARPET] VALUES ('LICI', 4001, N'Licitación comedores escolares 2024', '2024-01-15T00:00:00.000', 'A. Pereira', 'A');
INSERT INTO [CARPET] VALUES ('OBRA', 3001, N'Ampliación cámara de frío', '2023-11-20T00:00:00.000', 'J. Silva', 'A');

INSERT INTO [VENCAB] VALUES ('PEDIDO', 1201, '2024-03-04T00:00:00.000', 5040, 'Distribuidora Brasilera Ltda.', 'USD', 506000.00, 'Pedido para contenedor 1');
INSERT INTO [VENLIN] VALUES ('PEDIDO', 1201, 1, 1002, 'Alfajor de maicena x 12', 1200.000, 320.00, 'L2403-1002', N'Vida útil 90 días');
INSERT INTO [VENLIN] VALUES ('PEDIDO', 1201, 2, 1001, 'Torta de chocolate rellena', 40.000, 950.00, 'L2403-1001', N'Temperatura de conservación 4 °C');
INSERT INTO [VENLIN] VALUES ('PEDIDO', 1201, 3, 1004, N'Budín de limón', 300.000, 280.00, 'L2403-1004', '');
INSERT INTO [VENCAB] VALUES ('FACTA', 15830, '2024-03-20T00:00:00.000', 5040, 'Distribuidora Brasilera Ltda.', 'USD', 506000.00, N'Factura de exportación');
INSERT INTO [VENLIN] VALUES ('FACTA', 15830, 1, 1002, 'Alfajor de maicena x 12', 1200.000, 320.00, 'L2403-1002', N'Vida útil 90 días');
INSERT INTO [VENLIN] VALUES ('FACTA', 15830, 2, 1001, 'Torta de chocolate rellena', 40.000, 950.00, 'L2403-1001', N'Temperatura de conservación 4 °C');
INSERT INTO [VENLIN] VALUES ('FACTA', 15830, 3, 1004, N'Budín de limón', 300.000, 280.00, 'L2403-1004', '');
INSERT INTO [VENCAB] VALUES ('REMITO', 30412, '2024-03-18T00:00:00.000', 5040, 'Distribuidora Brasilera Ltda.', 'USD', 0.00, 'Entrega en puerto');
INSERT INTO [VENLIN] VALUES ('REMITO', 30412, 1, 1002, 'Alfajor de maicena x 12', 800.000, 0.00, 'L2403-1002', N'Vida útil 90 días');
INSERT INTO [VENLIN] VALUES ('REMITO', 30412, 2, 1001, 'Torta de chocolate rellena', 40.000, 0.00, 'L2403-1001', N'Temperatura de conservación 4 °C');
INSERT INTO [VENCAB] VALUES ('REMITO', 30415, '2024-03-25T00:00:00.000', 5040, 'Distribuidora Brasilera Ltda.', 'USD', 0.00, 'Saldo del pedido');
INSERT INTO [VENLIN] VALUES ('REMITO', 30415, 1, 1002, 'Alfajor de maicena x 12', 400.000, 0.00, 'L2403-1002', N'Vida útil 90 días');
INSERT INTO [VENLIN] VALUES ('REMITO', 30415, 2, 1004, N'Budín de limón', 300.000, 0.00, 'L2403-1004', '');
INSERT INTO [VENCAB] VALUES ('PAGO', 9120, '2024-04-10T00:00:00.000', 5040, 'Distribuidora Brasilera Ltda.', 'USD', 250000.00, 'Pago parcial por transferencia');
INSERT INTO [VENCAB] VALUES (N'SEÑA', 9088, '2024-03-05T00:00:00.000', 5040, 'Distribuidora Brasilera Ltda.', 'USD', 100000.00, N'Seña del pedido 1201');
INSERT INTO [VENCAB] VALUES ('RECIBO', 7721, '2024-04-12T00:00:00.000', 5040, 'Distribuidora Brasilera Ltda.', 'USD', 250000.00, 'Recibo del pago 9120');
INSERT INTO [VENCAB] VALUES ('FACTA', 15902, '2024-02-28T00:00:00.000', 5077, 'Intendencia de Canelones', 'UYU', 257000.00, 'Entrega febrero comedores');
INSERT INTO [VENLIN] VALUES ('FACTA', 15902, 1, 1003, 'Pan dulce con frutas 1 kg', 150.000, 540.00, 'L2402-1003', '');
INSERT INTO [VENLIN] VALUES ('FACTA', 15902, 2, 1004, N'Budín de limón', 400.000, 280.00, 'L2402-1004', '');
INSERT INTO [VENLIN] VALUES ('FACTA', 15902, 3, 1002, 'Alfajor de maicena x 12', 200.000, 320.00, 'L2402-1002', N'Vida útil 90 días');
INSERT INTO [VENCAB] VALUES ('NCRED', 610, '2024-03-08T00:00:00.000', 5077, 'Intendencia de Canelones', 'UYU', 5600.00, N'Devolución por vencimiento');
INSERT INTO [VENLIN] VALUES ('NCRED', 610, 1, 1004, N'Budín de limón', 20.000, 280.00, 'L2403-1004', '');
INSERT INTO [VENCAB] VALUES ('CCDO', 4410, '2024-03-30T00:00:00.000', 5077, 'Intendencia de Canelones', 'UYU', 157000.00, 'Cobro contado');
INSERT INTO [VENCAB] VALUES ('DEVO', 212, '2024-03-09T00:00:00.000', 5077, 'Intendencia de Canelones', 'UYU', 5600.00, N'Devolución de mercadería');
INSERT INTO [VENLIN] VALUES ('DEVO', 212, 1, 1004, N'Budín de limón', 20.000, 280.00, 'L2403-1004', '');
INSERT INTO [VENCAB] VALUES ('PEDIDO', 1230, '2024-05-02T00:00:00.000', 5101, N'Panadería La Espiga', 'UYU', 22700.00, 'Pedido semanal');
INSERT INTO [VENLIN] VALUES ('PEDIDO', 1230, 1, 1005, 'Torta Selva Negra', 12.000, 1100.00, 'L2405-1005', N'Temperatura de conservación 4 °C');
INSERT INTO [VENLIN] VALUES ('PEDIDO', 1230, 2, 1001, 'Torta de chocolate rellena', 10.000, 950.00, 'L2405-1001', N'Temperatura de conservación 4 °C');

INSERT INTO [VENVTO] VALUES ('FACTA', 15830, 1, '2024-04-20T00:00:00.000', 253000.00, 253000.00);
INSERT INTO [VENVTO] VALUES ('FACTA', 15830, 2, '2024-05-20T00:00:00.000', 253000.00, 253000.00);
INSERT INTO [VENVTO] VALUES ('FACTA', 15902, 1, '2024-03-30T00:00:00.000', 257000.00, 0.00);
INSERT INTO [VENVTO] VALUES ('PEDIDO', 1201, 1, '2024-03-05T00:00:00.000', 101200.00, 0.00);
INSERT INTO [VENVTO] VALUES ('NCRED', 610, 1, '2024-03-08T00:00:00.000', 5600.00, 0.00);
INSERT INTO [VENENT] VALUES ('PEDIDO', 1201, 1, '2024-03-18T00:00:00.000', 1, 800, 30412);
INSERT INTO [VENENT] VALUES ('PEDIDO', 1201, 2, '2024-03-18T00:00:00.000', 2, 40, 30412);
INSERT INTO [VENENT] VALUES ('PEDIDO', 1201, 3, '2024-03-25T00:00:00.000', 1, 400, 30415);
INSERT INTO [VENENT] VALUES ('PEDIDO', 1201, 4, '2024-03-25T00:00:00.000', 3, 300, 30415);

INSERT INTO [COMCAB] VALUES ('ORDC', 560, 801, '2024-02-06T00:00:00.000', N'Cacaos del Pacífico S.A.', 'USD', 1655000.00, 'Orden de compra cacao');
INSERT INTO [COMLIN] VALUES ('ORDC', 560, 801, 1, 3005, 'Cacao amargo', 2000.000, 520.00, 'L2402-3005', 'Certificado de origen adjunto');
INSERT INTO [COMLIN] VALUES ('ORDC', 560, 801, 2, 3001, 'Cobertura de chocolate semiamargo', 1500.000, 410.00, 'L2402-3001', 'Certificado de origen adjunto');
INSERT INTO [COMCAB] VALUES ('FACTC', 88123, 801, '2024-03-02T00:00:00.000', N'Cacaos del Pacífico S.A.', 'USD', 1655000.00, N'Factura de importación');
INSERT INTO [COMLIN] VALUES ('FACTC', 88123, 801, 1, 3005, 'Cacao amargo', 2000.000, 520.00, 'L2403-3005', 'Certificado de origen adjunto');
INSERT INTO [COMLIN] VALUES ('FACTC', 88123, 801, 2, 3001, 'Cobertura de chocolate semiamargo', 1500.000, 410.00, 'L2403-3001', 'Certificado de origen adjunto');
INSERT INTO [COMCAB] VALUES ('PAGO', 3310, 801, '2024-03-15T00:00:00.000', N'Cacaos del Pacífico S.A.', 'USD', 1286500.00, 'Pago por transferencia');
INSERT INTO [COMCAB] VALUES (N'SEÑA', 3301, 801, '2024-02-07T00:00:00.000', N'Cacaos del Pacífico S.A.', 'USD', 551350.00, 'Anticipo 30 %');
INSERT INTO [COMCAB] VALUES ('ORDC', 571, 822, '2024-04-19T00:00:00.000', 'Stampi Milano S.r.l.', 'USD', 165400.00, 'Moldes para tortas');
INSERT INTO [COMLIN] VALUES ('ORDC', 571, 822, 1, 0, 'Molde torta 26 cm acero inoxidable', 60.000, 1450.00, '', '');
INSERT INTO [COMLIN] VALUES ('ORDC', 571, 822, 2, 0, N'Molde budín 30 cm', 80.000, 980.00, '', '');
INSERT INTO [COMCAB] VALUES ('FACTC', 2024117, 822, '2024-05-06T00:00:00.000', 'Stampi Milano S.r.l.', 'USD', 165400.00, 'Moldes de acero inoxidable');
INSERT INTO [COMLIN] VALUES ('FACTC', 2024117, 822, 1, 0, 'Molde torta 26 cm acero inoxidable', 60.000, 1450.00, '', '');
INSERT INTO [COMLIN] VALUES ('FACTC', 2024117, 822, 2, 0, N'Molde budín 30 cm', 80.000, 980.00, '', '');
INSERT INTO [COMCAB] VALUES ('FACTC', 45120, 830, '2023-12-14T00:00:00.000', N'Frío Industrial SRL', 'UYU', 425000.00, N'Equipos de frío');
INSERT INTO [COMLIN] VALUES ('FACTC', 45120, 830, 1, 0, N'Evaporador cámara de frío 12 m3', 1.000, 285000.00, '', '');
INSERT INTO [COMLIN] VALUES ('FACTC', 45120, 830, 2, 0, N'Puerta frigorífica corrediza', 1.000, 98000.00, '', '');
INSERT INTO [COMLIN] VALUES ('FACTC', 45120, 830, 3, 0, N'Instalación y puesta en marcha', 1.000, 42000.00, '', '');
INSERT INTO [COMCAB] VALUES ('OPAGO', 912, 830, '2024-01-10T00:00:00.000', N'Frío Industrial SRL', 'UYU', 425000.00, 'Orden de pago equipos');
INSERT INTO [COMCAB] VALUES ('FACTC', 7713, 815, '2024-02-20T00:00:00.000', N'Molino San José', 'UYU', 280000.00, N'Harina para licitación');
INSERT INTO [COMLIN] VALUES ('FACTC', 7713, 815, 1, 3002, 'Harina 0000', 5000.000, 38.00, 'L2402-3002', '');
INSERT INTO [COMLIN] VALUES ('FACTC', 7713, 815, 2, 3003, N'Azúcar refinada', 2000.000, 45.00, 'L2402-3003', '');
INSERT INTO [COMVTO] VALUES ('FACTC', 88123, 801, 1, '2024-03-15T00:00:00.000', 1286500.00, 0.00);
INSERT INTO [COMVTO] VALUES ('FACTC', 2024117, 822, 1, '2024-06-05T00:00:00.000', 87000.00, 87000.00);
INSERT INTO [COMVTO] VALUES ('FACTC', 2024117, 822, 2, '2024-07-05T00:00:00.000', 86400.00, 86400.00);
INSERT INTO [COMVTO] VALUES ('FACTC', 45120, 830, 1, '2024-01-10T00:00:00.000', 425000.00, 0.00);
INSERT INTO [COMVTO] VALUES ('FACTC', 7713, 815, 1, '2024-03-20T00:00:00.000', 280000.00, 0.00);
INSERT INTO [COMENT] VALUES ('ORDC', 560, 801, 1, '2024-03-01T00:00:00.000', 1, 2000, 88123);
INSERT INTO [COMENT] VALUES ('ORDC', 560, 801, 2, '2024-03-01T00:00:00.000', 2, 1500, 88123);
INSERT INTO [COMENT] VALUES ('ORDC', 571, 822, 1, '2024-05-06T00:00:00.000', 1, 60, 2024117);

INSERT INTO [STKCAB] VALUES ('TRAN', 4501, 'STK', '2024-03-03T00:00:00.000', N'Depósito Puerto', 'Planta Central', 'Ingreso cacao importado');
INSERT INTO [STKLIN] VALUES ('TRAN', 4501, 1, 3005, 'Cacao amargo', 2000.000, 'L2402-3005');
INSERT INTO [STKLIN] VALUES ('TRAN', 4501, 2, 3001, 'Cobertura de chocolate semiamargo', 1500.000, 'L2402-3001');
INSERT INTO [STKCAB] VALUES ('EGRE', 4530, 'STK', '2024-03-18T00:00:00.000', 'Planta Central', N'Depósito Puerto', N'Salida exportación');
INSERT INTO [STKLIN] VALUES ('EGRE', 4530, 1, 1002, 'Alfajor de maicena x 12', 800.000, 'L2403-1002');
INSERT INTO [STKLIN] VALUES ('EGRE', 4530, 2, 1001, 'Torta de chocolate rellena', 40.000, 'L2403-1001');
INSERT INTO [STKCAB] VALUES ('AJUS', 4533, 'STK', '2024-03-21T00:00:00.000', 'Planta Central', '', 'Ajuste por rotura');
INSERT INTO [STKLIN] VALUES ('AJUS', 4533, 1, 1004, N'Budín de limón', -6.000, 'L2403-1004');
INSERT INTO [STKCAB] VALUES ('INGR', 4490, 'STK', '2024-02-21T00:00:00.000', N'Molino San José', 'Planta Central', N'Ingreso harina licitación');
INSERT INTO [STKLIN] VALUES ('INGR', 4490, 1, 3002, 'Harina 0000', 5000.000, 'L2402-3002');
INSERT INTO [STKLIN] VALUES ('INGR', 4490, 2, 3003, N'Azúcar refinada', 2000.000, 'L2402-3003');

INSERT INTO [DOCVAL] VALUES ('TRAN', 'BROU-771204', 1, '2024-03-15T00:00:00.000', NULL, 'BROU', 1286500.00, 0, 'Acreditada', 'COM', 'PAGO', 3310, 801);
INSERT INTO [DOCVAL] VALUES ('TRAN', 'BROU-770911', 2, '2024-02-07T00:00:00.000', NULL, 'BROU', 551350.00, 0, 'Acreditada', 'COM', N'SEÑA', 3301, 801);
INSERT INTO [DOCVAL] VALUES ('CHEQ', 'ITAU-0045521', 45521, '2024-04-10T00:00:00.000', '2024-05-10T00:00:00.000', N'Itaú', 250000.00, 5040, 'En cartera', 'VEN', 'PAGO', 9120, 0);
INSERT INTO [DOCVAL] VALUES ('CHEQ', 'SANT-0012870', 12870, '2024-03-05T00:00:00.000', '2024-03-20T00:00:00.000', 'Santander', 100000.00, 5040, 'Depositado', 'VEN', N'SEÑA', 9088, 0);
INSERT INTO [DOCVAL] VALUES ('PAGA', 'PAG-00000311', 311, '2024-03-30T00:00:00.000', '2024-06-30T00:00:00.000', '', 157000.00, 5077, 'En cartera', 'VEN', 'CCDO', 4410, 0);
INSERT INTO [DOCVAL] VALUES ('CHEQ', 'BROU-0099310', 99310, '2024-01-10T00:00:00.000', '2024-01-25T00:00:00.000', 'BROU', 425000.00, 0, 'Cobrado', 'COM', 'OPAGO', 912, 830);
INSERT INTO [DOCUME] VALUES ('PAGO', 9120, 5040, '2024-04-10T00:00:00.000', 250000.00);
INSERT INTO [DOCUME] VALUES (N'SEÑA', 9088, 5040, '2024-03-05T00:00:00.000', 100000.00);
INSERT INTO [DOCUME] VALUES ('CCDO', 4410, 5077, '2024-03-30T00:00:00.000', 157000.00);
-- A return that nobody owes: the documents command finds debtor 0 and does nothing.
INSERT INTO [DOCUME] VALUES ('DEVO', 212, 0, '2024-03-09T00:00:00.000', 0.00);
INSERT INTO [CYFCAB] VALUES ('RECI', 1880, '2024-03-20T00:00:00.000', N'Depósito seña pedido 1201', 100000.00, 'Caja Central');
INSERT INTO [CYFLIN] VALUES ('RECI', 1880, 1, 'CHEQ', 'SANT-0012870', 12870, 100000.00);
INSERT INTO [CYFCAB] VALUES ('OPAG', 1702, '2024-03-15T00:00:00.000', N'Pago importación cacao', 1286500.00, 'Bancos');
INSERT INTO [CYFLIN] VALUES ('OPAG', 1702, 1, 'TRAN', 'BROU-771204', 1, 1286500.00);
INSERT INTO [CYFCAB] VALUES ('OPAG', 1650, '2024-02-07T00:00:00.000', N'Anticipo importación cacao', 551350.00, 'Bancos');
INSERT INTO [CYFLIN] VALUES ('OPAG', 1650, 1, 'TRAN', 'BROU-770911', 2, 551350.00);
INSERT INTO [CYFCAB] VALUES ('DEPO', 1911, '2024-05-10T00:00:00.000', N'Depósito cheques en cartera', 250000.00, 'Caja Central');
INSERT INTO [CYFLIN] VALUES ('DEPO', 1911, 1, 'CHEQ', 'ITAU-0045521', 45521, 250000.00);
INSERT INTO [DOCMOV] VALUES ('CHEQ', 'SANT-0012870', 12870, 1, '2024-03-05T00:00:00.000', N'Recibido en seña', 'VEN', N'SEÑA', 9088, 0);
INSERT INTO [DOCMOV] VALUES ('CHEQ', 'SANT-0012870', 12870, 2, '2024-03-20T00:00:00.000', 'Depositado en Santander', 'CYF', 'RECI', 1880, 0);
INSERT INTO [DOCMOV] VALUES ('CHEQ', 'ITAU-0045521', 45521, 1, '2024-04-10T00:00:00.000', 'Recibido en pago', 'VEN', 'PAGO', 9120, 0);
INSERT INTO [DOCMOV] VALUES ('CHEQ', 'ITAU-0045521', 45521, 2, '2024-05-10T00:00:00.000', 'Depositado en BROU', 'CYF', 'DEPO', 1911, 0);
INSERT INTO [DOCMOV] VALUES ('TRAN', 'BROU-771204', 1, 1, '2024-03-15T00:00:00.000', 'Transferencia emitida', 'COM', 'PAGO', 3310, 801);
INSERT INTO [DOCMOV] VALUES ('TRAN', 'BROU-771204', 1, 2, '2024-03-15T00:00:00.000', N'Débito en cuenta', 'CYF', 'OPAG', 1702, 0);
INSERT INTO [DOCMOV] VALUES ('TRAN', 'BROU-770911', 2, 1, '2024-02-07T00:00:00.000', 'Transferencia emitida', 'COM', N'SEÑA', 3301, 801);
INSERT INTO [DOCMOV] VALUES ('TRAN', 'BROU-770911', 2, 2, '2024-02-07T00:00:00.000', N'Débito en cuenta', 'CYF', 'OPAG', 1650, 0);
INSERT INTO [DOCMOV] VALUES ('PAGA', 'PAG-00000311', 311, 1, '2024-03-30T00:00:00.000', 'Recibido en cobro contado', 'VEN', 'CCDO', 4410, 0);
INSERT INTO [DOCMOV] VALUES ('CHEQ', 'BROU-0099310', 99310, 1, '2024-01-10T00:00:00.000', 'Entregado al proveedor', 'COM', 'OPAGO', 912, 830);

INSERT INTO [ASIENT] VALUES ('DIAR', 2024311, '2024-03-15T00:00:00.000', N'Costo de importación cacao');
INSERT INTO [ASILIN] VALUES ('DIAR', 2024311, '2024-03-15T00:00:00.000', 1, 1141, N'Mercadería en tránsito', 1286500.00, 0);
INSERT INTO [ASILIN] VALUES ('DIAR', 2024311, '2024-03-15T00:00:00.000', 2, 1112, 'BROU cuenta corriente', 0, 1286500.00);
INSERT INTO [ASIENT] VALUES ('DIAR', 2023912, '2023-12-14T00:00:00.000', N'Alta equipos cámara de frío');
INSERT INTO [ASILIN] VALUES ('DIAR', 2023912, '2023-12-14T00:00:00.000', 1, 1231, 'Maquinaria y equipos', 425000.00, 0);
INSERT INTO [ASILIN] VALUES ('DIAR', 2023912, '2023-12-14T00:00:00.000', 2, 2111, 'Proveedores plaza', 0, 425000.00);

INSERT INTO [LOTES] VALUES (1001, 'L2403-1001', '2024-03-15T00:00:00.000', '2025-03-15T00:00:00.000', 0, N'Lote de producción');
INSERT INTO [LOTES] VALUES (1001, 'L2405-1001', '2024-05-01T00:00:00.000', '2025-05-01T00:00:00.000', 0, N'Lote de producción');
INSERT INTO [LOTES] VALUES (1002, 'L2402-1002', '2024-02-25T00:00:00.000', '2025-02-25T00:00:00.000', 0, N'Lote de producción');
INSERT INTO [LOTES] VALUES (1002, 'L2403-1002', '2024-03-22T00:00:00.000', '2025-03-22T00:00:00.000', 0, N'Lote de producción');
INSERT INTO [LOTES] VALUES (1003, 'L2402-1003', '2024-02-25T00:00:00.000', '2025-02-25T00:00:00.000', 0, N'Lote de producción');
INSERT INTO [LOTES] VALUES (1004, 'L2402-1004', '2024-02-25T00:00:00.000', '2025-02-25T00:00:00.000', 0, N'Lote de producción');
INSERT INTO [LOTES] VALUES (1004, 'L2403-1004', '2024-03-06T00:00:00.000', '2025-03-06T00:00:00.000', 0, N'Lote de producción');
INSERT INTO [LOTES] VALUES (1005, 'L2405-1005', '2024-05-01T00:00:00.000', '2025-05-01T00:00:00.000', 0, N'Lote de producción');
INSERT INTO [LOTES] VALUES (3001, 'L2402-3001', '2024-02-06T00:00:00.000', '2026-02-06T00:00:00.000', 0, 'Lote de proveedor');
INSERT INTO [LOTES] VALUES (3001, 'L2403-3001', '2024-03-02T00:00:00.000', '2026-03-02T00:00:00.000', 0, 'Lote de proveedor');
INSERT INTO [LOTES] VALUES (3002, 'L2402-3002', '2024-02-20T00:00:00.000', '2026-02-20T00:00:00.000', 0, 'Lote de proveedor');
INSERT INTO [LOTES] VALUES (3003, 'L2402-3003', '2024-02-20T00:00:00.000', '2026-02-20T00:00:00.000', 0, 'Lote de proveedor');
INSERT INTO [LOTES] VALUES (3005, 'L2402-3005', '2024-02-06T00:00:00.000', '2026-02-06T00:00:00.000', 0, 'Lote de proveedor');
INSERT INTO [LOTES] VALUES (3005, 'L2403-3005', '2024-03-02T00:00:00.000', '2026-03-02T00:00:00.000', 0, 'Lote de proveedor');

INSERT INTO [CARCOM] VALUES ('IMPO', 1001, 1, 'COM', 'ORDC', 560, 801, NULL);
INSERT INTO [CARCOM] VALUES ('IMPO', 1001, 2, 'COM', N'SEÑA', 3301, 801, NULL);
INSERT INTO [CARCOM] VALUES ('IMPO', 1001, 3, 'CYF', 'OPAG', 1650, 0, NULL);
INSERT INTO [CARCOM] VALUES ('IMPO', 1001, 4, 'COM', 'FACTC', 88123, 801, NULL);
INSERT INTO [CARCOM] VALUES ('IMPO', 1001, 5, 'STK', 'TRAN', 4501, 0, NULL);
INSERT INTO [CARCOM] VALUES ('IMPO', 1001, 6, 'COM', 'PAGO', 3310, 801, NULL);
INSERT INTO [CARCOM] VALUES ('IMPO', 1001, 7, 'CYF', 'OPAG', 1702, 0, NULL);
INSERT INTO [CARCOM] VALUES ('IMPO', 1001, 8, 'CON', 'DIAR', 2024311, 0, '2024-03-15T00:00:00.000');
INSERT INTO [CARCOM] VALUES ('IMPO', 1002, 1, 'COM', 'ORDC', 571, 822, NULL);
INSERT INTO [CARCOM] VALUES ('IMPO', 1002, 2, 'COM', 'FACTC', 2024117, 822, NULL);
INSERT INTO [CARCOM] VALUES ('EXPO', 2001, 1, 'VEN', 'PEDIDO', 1201, 0, NULL);
INSERT INTO [CARCOM] VALUES ('EXPO', 2001, 2, 'VEN', N'SEÑA', 9088, 0, NULL);
INSERT INTO [CARCOM] VALUES ('EXPO', 2001, 3, 'CYF', 'RECI', 1880, 0, NULL);
INSERT INTO [CARCOM] VALUES ('EXPO', 2001, 4, 'VEN', 'REMITO', 30412, 0, NULL);
INSERT INTO [CARCOM] VALUES ('EXPO', 2001, 5, 'STK', 'EGRE', 4530, 0, NULL);
INSERT INTO [CARCOM] VALUES ('EXPO', 2001, 6, 'VEN', 'FACTA', 15830, 0, NULL);
INSERT INTO [CARCOM] VALUES ('EXPO', 2001, 7, 'VEN', 'REMITO', 30415, 0, NULL);
INSERT INTO [CARCOM] VALUES ('EXPO', 2001, 8, 'VEN', 'PAGO', 9120, 0, NULL);
INSERT INTO [CARCOM] VALUES ('EXPO', 2001, 9, 'VEN', 'RECIBO', 7721, 0, NULL);
INSERT INTO [CARCOM] VALUES ('EXPO', 2001, 10, 'STK', 'AJUS', 4533, 0, NULL);
INSERT INTO [CARCOM] VALUES ('LICI', 4001, 1, 'COM', 'FACTC', 7713, 815, NULL);
INSERT INTO [CARCOM] VALUES ('LICI', 4001, 2, 'STK', 'INGR', 4490, 0, NULL);
INSERT INTO [CARCOM] VALUES ('LICI', 4001, 3, 'VEN', 'FACTA', 15902, 0, NULL);
INSERT INTO [CARCOM] VALUES ('LICI', 4001, 4, 'VEN', 'NCRED', 610, 0, NULL);
INSERT INTO [CARCOM] VALUES ('LICI', 4001, 5, 'VEN', 'DEVO', 212, 0, NULL);
INSERT INTO [CARCOM] VALUES ('LICI', 4001, 6, 'VEN', 'CCDO', 4410, 0, NULL);
INSERT INTO [CARCOM] VALUES ('OBRA', 3001, 1, 'COM', 'FACTC', 45120, 830, NULL);
INSERT INTO [CARCOM] VALUES ('OBRA', 3001, 2, 'COM', 'OPAGO', 912, 830, NULL);
INSERT INTO [CARCOM] VALUES ('OBRA', 3001, 3, 'CON', 'DIAR', 2023912, 0, '2023-12-14T00:00:00.000');
