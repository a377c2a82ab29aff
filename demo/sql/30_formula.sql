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
INSERT INTO [SUBFAM] VALUES (3, 1, 'Harinas y azúcares', 'N');
INSERT INTO [SUBFAM] VALUES (3, 2, 'Lácteos y huevos', 'N');
INSERT INTO [SUBFAM] VALUES (3, 3, 'Esencias y cacao', 'N');
INSERT INTO [SUBFAM] VALUES (3, 4, 'Envases', 'N');
INSERT INTO [SUBFAM] VALUES (4, 1, 'Servicios', 'N');

INSERT INTO [PRODUC] VALUES (1001, 'Torta de chocolate rellena', 1, 1);
INSERT INTO [PRODUC] VALUES (1002, 'Alfajor de maicena x 12', 1, 2);
INSERT INTO [PRODUC] VALUES (1003, 'Pan dulce con frutas 1 kg', 1, 3);
INSERT INTO [PRODUC] VALUES (1004, 'Budín de limón', 1, 3);
INSERT INTO [PRODUC] VALUES (1005, 'Torta Selva Negra', 1, 1);
INSERT INTO [PRODUC] VALUES (1006, 'Pan de campo (muestra)', 9, 9);
INSERT INTO [PRODUC] VALUES (2001, 'Bizcochuelo de chocolate', 2, 1);
INSERT INTO [PRODUC] VALUES (2002, 'Relleno de dulce de leche', 2, 1);
INSERT INTO [PRODUC] VALUES (2003, 'Crema chantilly', 2, 1);
INSERT INTO [PRODUC] VALUES (2004, 'Tapas de maicena', 2, 1);
INSERT INTO [PRODUC] VALUES (2005, 'Masa madre', 2, 1);
INSERT INTO [PRODUC] VALUES (3001, 'Cobertura de chocolate semiamargo', 3, 3);
INSERT INTO [PRODUC] VALUES (3002, 'Harina 0000', 3, 1);
INSERT INTO [PRODUC] VALUES (3003, 'Azúcar refinada', 3, 1);
INSERT INTO [PRODUC] VALUES (3004, 'Huevos (docena)', 3, 2);
INSERT INTO [PRODUC] VALUES (3005, 'Cacao amargo', 3, 3);
INSERT INTO [PRODUC] VALUES (3006, 'Manteca', 3, 2);
INSERT INTO [PRODUC] VALUES (3007, 'Dulce de leche repostero', 3, 2);
INSERT INTO [PRODUC] VALUES (3008, 'Crema de leche', 3, 2);
INSERT INTO [PRODUC] VALUES (3009, 'Esencia de vainilla', 3, 3);
INSERT INTO [PRODUC] VALUES (3010, 'Caja de cartón 30x30', 3, 4);
INSERT INTO [PRODUC] VALUES (3011, 'Coco rallado', 3, 1);
INSERT INTO [PRODUC] VALUES (3012, 'Bolsa de polipropileno', 3, 4);
INSERT INTO [PRODUC] VALUES (3013, 'Almidón de maíz', 3, 1);
INSERT INTO [PRODUC] VALUES (3014, 'Frutas abrillantadas', 3, 1);
INSERT INTO [PRODUC] VALUES (3015, 'Agua', 3, 1);
INSERT INTO [PRODUC] VALUES (3016, 'Caja de cartón 20x20', 3, 4);
INSERT INTO [PRODUC] VALUES (4001, 'Servicio de entrega a domicilio', 4, 1);

INSERT INTO [ACTIVI] VALUES (1, 'Amasado');
INSERT INTO [ACTIVI] VALUES (2, 'Horneado');
INSERT INTO [ACTIVI] VALUES (3, 'Decorado');
INSERT INTO [ACTIVI] VALUES (4, 'Envasado');
INSERT INTO [ACTIVI] VALUES (5, 'Control de calidad');
INSERT INTO [ACTIVI] VALUES (6, 'Enfriado');
INSERT INTO [ACTIVI] VALUES (7, 'Batido');

-- Torta de chocolate: two versions; the 2024 one changed the box and the surcharge.
INSERT INTO [PRPROM] VALUES (1001, 'X', '2023-01-02 00:00:00.000', 1200, 1, 0, 30, 'Conservar refrigerada');
INSERT INTO [PRMP] VALUES (1001, 'X', '2023-01-02 00:00:00.000', 2001, 1, 1, 'UNI', 0);
INSERT INTO [PRMP] VALUES (1001, 'X', '2023-01-02 00:00:00.000', 2002, 1, 0.6, 'KG', 5);
INSERT INTO [PRMP] VALUES (1001, 'X', '2023-01-02 00:00:00.000', 3001, 1, 0.25, 'KG', 0);
INSERT INTO [PRMP] VALUES (1001, 'X', '2023-01-02 00:00:00.000', 3016, 1, 1, 'UNI', 0);
INSERT INTO [ZHORAS] VALUES (1001, 'X', '2023-01-02 00:00:00.000', 3, 1, 0.5, 0);
INSERT INTO [ZHORAS] VALUES (1001, 'X', '2023-01-02 00:00:00.000', 4, 1, 0.1, 0);

INSERT INTO [PRPROM] VALUES (1001, 'X', '2024-06-01 00:00:00.000', 1250, 1, 2, 0, 'Conservar refrigerada, 5 días');
INSERT INTO [PRMP] VALUES (1001, 'X', '2024-06-01 00:00:00.000', 2001, 1, 1, 'UNI', 0);
INSERT INTO [PRMP] VALUES (1001, 'X', '2024-06-01 00:00:00.000', 2002, 1, 0.6, 'KG', 12.5);
INSERT INTO [PRMP] VALUES (1001, 'X', '2024-06-01 00:00:00.000', 2003, 1, 0.2, 'KG', 0);
INSERT INTO [PRMP] VALUES (1001, 'X', '2024-06-01 00:00:00.000', 3001, 1, 0.25, 'KG', 0);
INSERT INTO [PRMP] VALUES (1001, 'X', '2024-06-01 00:00:00.000', 3010, 1, 1, 'UNI', 0);
INSERT INTO [ZHORAS] VALUES (1001, 'X', '2024-06-01 00:00:00.000', 3, 1, 0.75, 10);
INSERT INTO [ZHORAS] VALUES (1001, 'X', '2024-06-01 00:00:00.000', 4, 1, 0.1, 0);
INSERT INTO [ZHORAS] VALUES (1001, 'X', '2024-06-01 00:00:00.000', 5, 1, 0.05, 0);

-- Bizcochuelo: the 2024 version adds butter.
INSERT INTO [PRPROM] VALUES (2001, 'X', '2022-03-01 00:00:00.000', 310, 0, 1, 15, '');
INSERT INTO [PRMP] VALUES (2001, 'X', '2022-03-01 00:00:00.000', 3002, 1, 0.3, 'KG', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2022-03-01 00:00:00.000', 3003, 1, 0.25, 'KG', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2022-03-01 00:00:00.000', 3004, 1, 0.5, 'DOC', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2022-03-01 00:00:00.000', 3005, 1, 0.05, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (2001, 'X', '2022-03-01 00:00:00.000', 7, 1, 0.25, 0);
INSERT INTO [ZHORAS] VALUES (2001, 'X', '2022-03-01 00:00:00.000', 2, 1, 0.75, 0);

INSERT INTO [PRPROM] VALUES (2001, 'X', '2024-09-01 00:00:00.000', 320, 0, 1, 20, 'Horno a 180 grados');
INSERT INTO [PRMP] VALUES (2001, 'X', '2024-09-01 00:00:00.000', 3002, 1, 0.3, 'KG', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2024-09-01 00:00:00.000', 3003, 1, 0.25, 'KG', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2024-09-01 00:00:00.000', 3004, 1, 0.5, 'DOC', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2024-09-01 00:00:00.000', 3005, 1, 0.06, 'KG', 0);
INSERT INTO [PRMP] VALUES (2001, 'X', '2024-09-01 00:00:00.000', 3006, 1, 0.1, 'KG', 3);
INSERT INTO [ZHORAS] VALUES (2001, 'X', '2024-09-01 00:00:00.000', 7, 1, 0.25, 0);
INSERT INTO [ZHORAS] VALUES (2001, 'X', '2024-09-01 00:00:00.000', 2, 1, 0.75, 0);
INSERT INTO [ZHORAS] VALUES (2001, 'X', '2024-09-01 00:00:00.000', 6, 1, 0.5, 0);

-- Relleno de dulce de leche (uses the chantilly since 2024).
INSERT INTO [PRPROM] VALUES (2002, 'X', '2022-03-01 00:00:00.000', 45, 0, 0, 20, '');
INSERT INTO [PRMP] VALUES (2002, 'X', '2022-03-01 00:00:00.000', 3007, 1, 0.9, 'KG', 0);
INSERT INTO [PRMP] VALUES (2002, 'X', '2022-03-01 00:00:00.000', 3009, 1, 0.01, 'LT', 0);
INSERT INTO [ZHORAS] VALUES (2002, 'X', '2022-03-01 00:00:00.000', 7, 1, 0.2, 0);

INSERT INTO [PRPROM] VALUES (2002, 'X', '2024-01-15 00:00:00.000', 48, 0, 0, 25, 'Batir en frío');
INSERT INTO [PRMP] VALUES (2002, 'X', '2024-01-15 00:00:00.000', 3007, 1, 0.8, 'KG', 0);
INSERT INTO [PRMP] VALUES (2002, 'X', '2024-01-15 00:00:00.000', 2003, 1, 0.2, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (2002, 'X', '2024-01-15 00:00:00.000', 7, 1, 0.25, 0);

-- Crema chantilly: no process data row (header never loaded), and an activity that no longer exists.
INSERT INTO [PRMP] VALUES (2003, 'X', '2022-03-01 00:00:00.000', 3008, 1, 0.8, 'LT', 0);
INSERT INTO [PRMP] VALUES (2003, 'X', '2022-03-01 00:00:00.000', 3003, 1, 0.15, 'KG', 0);
INSERT INTO [PRMP] VALUES (2003, 'X', '2022-03-01 00:00:00.000', 3009, 1, 0.005, 'LT', 0);
INSERT INTO [ZHORAS] VALUES (2003, 'X', '2022-03-01 00:00:00.000', 7, 1, 0.1, 0);
INSERT INTO [ZHORAS] VALUES (2003, 'X', '2022-03-01 00:00:00.000', 99, 1, 0.1, 0);

-- Tapas de maicena: one material was dropped from the catalogue.
INSERT INTO [PRPROM] VALUES (2004, 'X', '2023-05-10 00:00:00.000', 500, 0, 2, 0, 'Rinde 24 tapas');
INSERT INTO [PRMP] VALUES (2004, 'X', '2023-05-10 00:00:00.000', 3013, 1, 0.3, 'KG', 0);
INSERT INTO [PRMP] VALUES (2004, 'X', '2023-05-10 00:00:00.000', 3002, 1, 0.2, 'KG', 0);
INSERT INTO [PRMP] VALUES (2004, 'X', '2023-05-10 00:00:00.000', 3006, 1, 0.2, 'KG', 0);
INSERT INTO [PRMP] VALUES (2004, 'X', '2023-05-10 00:00:00.000', 3999, 1, 0.01, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (2004, 'X', '2023-05-10 00:00:00.000', 1, 1, 0.5, 0);
INSERT INTO [ZHORAS] VALUES (2004, 'X', '2023-05-10 00:00:00.000', 2, 1, 0.3, 0);

-- Masa madre: each batch keeps a part of the previous one.
INSERT INTO [PRPROM] VALUES (2005, 'X', '2021-01-04 00:00:00.000', 5, 1, 0, 0, 'Refrescar cada 24 horas');
INSERT INTO [PRMP] VALUES (2005, 'X', '2021-01-04 00:00:00.000', 3002, 1, 0.5, 'KG', 0);
INSERT INTO [PRMP] VALUES (2005, 'X', '2021-01-04 00:00:00.000', 3015, 1, 0.5, 'LT', 0);
INSERT INTO [PRMP] VALUES (2005, 'X', '2021-01-04 00:00:00.000', 2005, 1, 0.1, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (2005, 'X', '2021-01-04 00:00:00.000', 1, 1, 0.1, 0);

-- Alfajores.
INSERT INTO [PRPROM] VALUES (1002, 'X', '2023-05-10 00:00:00.000', 800, 0, 3, 30, '');
INSERT INTO [PRMP] VALUES (1002, 'X', '2023-05-10 00:00:00.000', 2004, 1, 24, 'UNI', 0);
INSERT INTO [PRMP] VALUES (1002, 'X', '2023-05-10 00:00:00.000', 2002, 1, 0.4, 'KG', 12.5);
INSERT INTO [PRMP] VALUES (1002, 'X', '2023-05-10 00:00:00.000', 3011, 1, 0.05, 'KG', 0);
INSERT INTO [PRMP] VALUES (1002, 'X', '2023-05-10 00:00:00.000', 3012, 1, 1, 'UNI', 0);
INSERT INTO [ZHORAS] VALUES (1002, 'X', '2023-05-10 00:00:00.000', 3, 1, 0.5, 0);
INSERT INTO [ZHORAS] VALUES (1002, 'X', '2023-05-10 00:00:00.000', 4, 1, 0.2, 0);

-- Pan dulce: slow, with sourdough.
INSERT INTO [PRPROM] VALUES (1003, 'X', '2023-11-01 00:00:00.000', 2400, 2, 0, 0, '   ');
INSERT INTO [PRMP] VALUES (1003, 'X', '2023-11-01 00:00:00.000', 2005, 1, 0.2, 'KG', 0);
INSERT INTO [PRMP] VALUES (1003, 'X', '2023-11-01 00:00:00.000', 3002, 1, 0.5, 'KG', 0);
INSERT INTO [PRMP] VALUES (1003, 'X', '2023-11-01 00:00:00.000', 3003, 1, 0.15, 'KG', 0);
INSERT INTO [PRMP] VALUES (1003, 'X', '2023-11-01 00:00:00.000', 3004, 1, 0.25, 'DOC', 0);
INSERT INTO [PRMP] VALUES (1003, 'X', '2023-11-01 00:00:00.000', 3014, 1, 0.2, 'KG', 8);
INSERT INTO [ZHORAS] VALUES (1003, 'X', '2023-11-01 00:00:00.000', 1, 1, 0.75, 0);
INSERT INTO [ZHORAS] VALUES (1003, 'X', '2023-11-01 00:00:00.000', 2, 1, 1, 0);
INSERT INTO [ZHORAS] VALUES (1003, 'X', '2023-11-01 00:00:00.000', 4, 1, 0.1, 0);
