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
  [AuPeNro] IDENTITY PRIMARY KEY,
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
INSERT INTO [OPCION] VALUES (1, 1, 'M2',       'Ventas',                   'Facturación, clientes y consultas de ventas',                 'folder');
INSERT INTO [OPCION] VALUES (1, 2, 'M3',       'Compras',                  'Órdenes de compra y proveedores',                             'folder');
INSERT INTO [OPCION] VALUES (1, 3, 'M4',       'Producción',               'Fórmulas y órdenes de producción',                            'folder');
INSERT INTO [OPCION] VALUES (1, 4, 'M5',       'Stock y Depósitos',        'Existencias, movimientos y lotes',                            '');
INSERT INTO [OPCION] VALUES (1, 5, 'M6',       'Contabilidad',             'Asientos, mayor y balances',                                  'folder');
INSERT INTO [OPCION] VALUES (1, 6, 'M7',       'Sistema',                  'Usuarios, permisos y auditoría',                              'tool');
INSERT INTO [OPCION] VALUES (1, 7, 'Z8',       'Tareas de Cierre',         'Procesos de cierre de fin de mes',                            'task');
INSERT INTO [OPCION] VALUES (1, 8, 'WEXPCARP', 'Explorar Carpeta',         'Explora una carpeta o un comprobante con sus documentos',     'doc');
INSERT INTO [OPCION] VALUES (1, 9, 'WEXPPROC', 'Explorador de Fórmulas',   'Fórmula de producción de un producto vigente a una fecha',    '');

-- Menu 2: Ventas.
INSERT INTO [OPCION] VALUES (2, 1, 'M20',      'Facturación',              'Facturas, notas de crédito y remitos',                        'folder');
INSERT INTO [OPCION] VALUES (2, 2, 'M21',      'Clientes',                 'Alta y consulta de clientes',                                 'folder');
INSERT INTO [OPCION] VALUES (2, 3, 'WEXPCARP', 'Consulta de Comprobantes', 'Explora un comprobante de venta y lo vinculado a él',         'doc');
INSERT INTO [OPCION] VALUES (2, 4, 'VLISTVTA', 'Listado de Ventas',        'Ventas por período, cliente y sucursal',                      'report');
INSERT INTO [OPCION] VALUES (2, 5, 'Z22',      'Cierre Diario de Caja',    'Cierre de caja de la sucursal',                               'task');

-- Menu 20: Facturación.
INSERT INTO [OPCION] VALUES (20, 1, 'VFACCONT', 'Factura Contado',         'Emisión de facturas al contado',                              '');
INSERT INTO [OPCION] VALUES (20, 2, 'VFACCRED', 'Factura Crédito',         'Emisión de facturas a crédito',                               '');
INSERT INTO [OPCION] VALUES (20, 3, 'VNOTCRED', 'Nota de Crédito',         'Devoluciones y bonificaciones a clientes',                    '');
INSERT INTO [OPCION] VALUES (20, 4, 'M23',      'Remitos',                 'Remitos de salida y su anulación',                            'folder');

-- Menu 23: Remitos.
INSERT INTO [OPCION] VALUES (23, 1, 'VREMSAL',  'Remito de Salida',        'Emisión de remitos de salida de mercadería',                  '');
INSERT INTO [OPCION] VALUES (23, 2, 'VREMANU',  'Anulación de Remitos',    'Anula un remito emitido por error',                           '');

-- Menu 21: Clientes.
INSERT INTO [OPCION] VALUES (21, 1, 'VCLIALTA', 'Alta de Clientes',        'Alta y modificación de clientes',                             '');
INSERT INTO [OPCION] VALUES (21, 2, 'VCLICONS', 'Consulta de Clientes',    'Saldos y movimientos de un cliente',                          'report');

-- Menu 22: Cierre Diario de Caja (task menu).
INSERT INTO [OPCION] VALUES (22, 1, 'KASIENTO', 'Asiento de Caja',         'Genera el asiento contable del cierre de caja',               '');

-- Menu 3: Compras.
INSERT INTO [OPCION] VALUES (3, 1, 'CORDCOMP', 'Órdenes de Compra',        'Emisión y seguimiento de órdenes de compra',                  '');
INSERT INTO [OPCION] VALUES (3, 2, 'CPROVEED', 'Proveedores',              'Alta y consulta de proveedores',                              '');
INSERT INTO [OPCION] VALUES (3, 3, 'CLISTCMP', 'Listado de Compras',       'Compras por período y proveedor',                             'report');

-- Menu 4: Producción.
INSERT INTO [OPCION] VALUES (4, 1, 'M40',      'Fórmulas',                 'Mantenimiento e informes de fórmulas',                        'folder');
INSERT INTO [OPCION] VALUES (4, 2, 'PORDPROD', 'Órdenes de Producción',    'Emisión y cierre de órdenes de producción',                   '');
INSERT INTO [OPCION] VALUES (4, 3, 'WEXPPROC', 'Explorador de Fórmulas',   'Fórmula de producción de un producto vigente a una fecha',    '');

-- Menu 40: Fórmulas.
INSERT INTO [OPCION] VALUES (40, 1, 'PALTAFOR', 'Alta de Fórmulas',        'Alta de una fórmula de producción',                           '');
INSERT INTO [OPCION] VALUES (40, 2, 'PCOPIFOR', 'Copia de Fórmulas',       'Copia una fórmula a otro producto o a otra fecha',            '');
INSERT INTO [OPCION] VALUES (40, 3, 'M41',      'Informes de Fórmulas',    'Impresión y costos de fórmulas',                              'folder');

-- Menu 41: Informes de Fórmulas.
INSERT INTO [OPCION] VALUES (41, 1, 'PIMPRFOR', 'Impresión de Fórmulas',   'Imprime la fórmula de un producto',                           'report');
INSERT INTO [OPCION] VALUES (41, 2, 'PCOSTFOR', 'Costo de Fórmulas',       'Costo de materias primas y horas de una fórmula',             'report');

-- Menu 5: Stock y Depósitos.
INSERT INTO [OPCION] VALUES (5, 1, 'SSTOCK',   'Existencias',              'Existencias por depósito y producto',                         'report');
INSERT INTO [OPCION] VALUES (5, 2, 'SMOVSTK',  'Movimientos de Stock',     'Entradas, salidas y transferencias entre depósitos',          '');
INSERT INTO [OPCION] VALUES (5, 3, 'SLOTES',   'Lotes',                    'Trazabilidad de lotes',                                       '');

-- Menu 6: Contabilidad.
INSERT INTO [OPCION] VALUES (6, 1, 'KASIENTO', 'Asientos',                 'Ingreso y consulta de asientos contables',                    '');
INSERT INTO [OPCION] VALUES (6, 2, 'KMAYOR',   'Mayor de Cuentas',         'Movimientos de una cuenta en un período',                     'report');
INSERT INTO [OPCION] VALUES (6, 3, 'KBALANCE', 'Balance',                  'Balance de sumas y saldos',                                   'report');

-- Menu 7: Sistema.
INSERT INTO [OPCION] VALUES (7, 1, 'WVZEL2',   'Permisos por Opciones',    'Usuarios permitidos y denegados por opción del menú',         'tool');
INSERT INTO [OPCION] VALUES (7, 2, 'SUSUARIO', 'Usuarios',                 'Alta y baja de usuarios',                                     'tool');
INSERT INTO [OPCION] VALUES (7, 3, 'SAUDITOR', 'Auditoría de Uso',         'Qué usuario usó qué opción, dónde y cuándo',                  'report');
INSERT INTO [OPCION] VALUES (7, 4, '',         'Copias de Seguridad',      'Respaldo de la base de datos (a cargo del administrador)',    'tool');
INSERT INTO [OPCION] VALUES (7, 5, 'WAUDITOR', 'Visor de Auditoría',       'Usos de opciones y cambios de permisos, con filtros (supervisor)', 'report');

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
INSERT INTO [USUARI] VALUES (9,  'RSANCHEZ',   '2024-03-31 00:00:00.000');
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
