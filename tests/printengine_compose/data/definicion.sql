-- The composition test document DEMO: a vital summary page D1 with a
-- payee list that continues on its additional page D3 (an annex page), a
-- non-vital page D2, a mark and a barcode picture.
INSERT INTO MI_DEFIMP_DOCUMENTOS VALUES ('DEMO','Documento de demostración','Erakustaldiko agiria','EJEMPLAR,COPIA');
INSERT INTO MI_DEFIMP_PAGINAS VALUES
 ('DEMO','D1',1,'Hoja resumen','Laburpen orria','D1_CAS.SVG','D1_EUS.SVG','01','','V','','','S','','EJEMPLAR=INTERESADO'),
 ('DEMO','D2',2,'Hoja complementaria','Orri osagarria','D2_CAS.SVG','D2_EUS.SVG','02','','V','','','N','',''),
 ('DEMO','D3',3,'Anexo de perceptores','Hartzaileen eranskina','D3_CAS.SVG','D3_EUS.SVG','03','','V','A','','N','','');
INSERT INTO [PARTIDAS MAESTRO] VALUES
 (1,1,'EP'),(2,2,'TX'),(3,3,'IM'),(4,4,'TX'),(5,5,'TX'),(10,10,'EP'),(11,11,'TX'),(12,12,'IM'),(13,13,'IM');
INSERT INTO MI_DEFIMP_CAMPOS
 (ID_DOCUMENTO,ID_PAGINA,PX,PY,CONTADORPARTIDA,NUM,TIPO,ALINEACION,VITAL,TABLA,TAG,LST_ID,LST_VITAL,LST_TIPO,LST_FTO_COMUN)
 VALUES
 ('DEMO','D1',4000,1700,1,9,'T','I','S','','','','','',''),
 ('DEMO','D1',4000,2300,2,40,'T','I','S','','','','','',''),
 ('DEMO','D1',4000,2900,3,15,'I','D','S','','','','','',''),
 ('DEMO','D1',900,14500,4,1,'B','I','N','','','','','',''),
 ('DEMO','D1',900,4300,10,9,'T','I','','','','LR','','DETALLE',''),
 ('DEMO','D1',2600,4300,11,30,'T','I','','','','LR','','DETALLE',''),
 ('DEMO','D1',8000,4300,12,15,'I','D','','','','LR','','DETALLE',''),
 ('DEMO','D1',8000,5700,13,15,'I','D','','','','LR','','TOTAL',''),
 ('DEMO','D2',4000,2000,5,40,'T','I','S','','','','','','');
INSERT INTO MI_DEFIMP_LISTAS VALUES
 ('DEMO','D1','LR',0,4,300,'F','D3',900,1800,6,0,0,'SIMPLE','');
