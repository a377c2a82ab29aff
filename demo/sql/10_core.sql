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
  [AudiNro] IDENTITY PRIMARY KEY,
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

INSERT INTO [EMPRES] ([EmprCod], [EmprNom]) VALUES (1, 'Compañía Demostración ZEL S.A.');

INSERT INTO [SUCURS] ([SucuCod], [SucuNom]) VALUES (1, 'Casa Central');
INSERT INTO [SUCURS] ([SucuCod], [SucuNom]) VALUES (2, 'Sucursal Norte');
INSERT INTO [SUCURS] ([SucuCod], [SucuNom]) VALUES (3, 'Suc. Peñarol');

INSERT INTO [PUESTO] ([PuesNom], [SucuCod]) VALUES ('CAJA01', 1);
INSERT INTO [PUESTO] ([PuesNom], [SucuCod]) VALUES ('DEPOSITO', 2);
INSERT INTO [PUESTO] ([PuesNom], [SucuCod]) VALUES ('VENTAS03', 3);
