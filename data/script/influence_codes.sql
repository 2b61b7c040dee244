/* Influences_Type_L: one row per influence sub-type. The rows also make the list of estimation
   methods (one entry per distinct Method_Name_Long and Influence_Type), so the error-based method
   has a row although it has no influence list of its own. Weight_Tag is the validation rule of the
   weight column: -9 holds the weight at exactly 1 where a weight would distort a product or a mean
   of published values; -7 admits weights from 0.5 to 2. Both are negative, so a weight is required. */
create table Influences_Type_L (Influence_Name_i AUTOINC, Method_Name_Long CHAR(30), Influence_Name_Long CHAR(40), Weight_Picture CHAR(4), Weight_Tag INTEGER, Influence_Type CHAR(4), Influence_Sub_Type CHAR(4));
create unique index Influence_Sub_Type_i on Influences_Type_L (Influence_Sub_Type);
insert into Influences_Type_L (Method_Name_Long,Influence_Name_Long,Weight_Picture,Weight_Tag,Influence_Type,Influence_Sub_Type) values ('COCOMO','Effort Multiplier','0.##',-9,'COMO','COMO');
insert into Influences_Type_L (Method_Name_Long,Influence_Name_Long,Weight_Picture,Weight_Tag,Influence_Type,Influence_Sub_Type) values ('COCOMO-II','Scale Factor','0.##',-9,'COM2','COM2');
insert into Influences_Type_L (Method_Name_Long,Influence_Name_Long,Weight_Picture,Weight_Tag,Influence_Type,Influence_Sub_Type) values ('Function Points','Value Adjustment','0.##',-7,'FCPT','FCPT');
insert into Influences_Type_L (Method_Name_Long,Influence_Name_Long,Weight_Picture,Weight_Tag,Influence_Type,Influence_Sub_Type) values ('Data Points','Influence','0.##',-7,'DAPT','DAPT');
insert into Influences_Type_L (Method_Name_Long,Influence_Name_Long,Weight_Picture,Weight_Tag,Influence_Type,Influence_Sub_Type) values ('Object Points','Influence','0.##',-7,'OBPT','OBPT');
insert into Influences_Type_L (Method_Name_Long,Influence_Name_Long,Weight_Picture,Weight_Tag,Influence_Type,Influence_Sub_Type) values ('Use Case Points','Environmental Factor','0.##',-7,'UCPT','UPRJ');
insert into Influences_Type_L (Method_Name_Long,Influence_Name_Long,Weight_Picture,Weight_Tag,Influence_Type,Influence_Sub_Type) values ('Use Case Points','Technical Factor','0.##',-7,'UCPT','UPRD');
insert into Influences_Type_L (Method_Name_Long,Influence_Name_Long,Weight_Picture,Weight_Tag,Influence_Type,Influence_Sub_Type) values ('Test Points','Influence','0.##',-7,'TEST','TEST');
insert into Influences_Type_L (Method_Name_Long,Influence_Name_Long,Weight_Picture,Weight_Tag,Influence_Type,Influence_Sub_Type) values ('Error-based Size','Influence','0.##',-9,'ERRO','ERRO');

/* Influences_Value_Codes_L: the values an influence of a sub-type may take. Value_Value is what the
   influence rows store; a row factor is Planned_Influence x weight / average weight / 100, so a value
   stored as 100 x v gives the factor v at equal weights. */
create table Influences_Value_Codes_L (Value_Code_Flt CHAR(4), Value_Code CHAR(30), Value_Value INTEGER, PRIMARY KEY (Value_Code_Flt, Value_Value));
/* COMO: COCOMO effort multipliers: every published multiplier value once, named by the drivers and
   ratings that have it. */
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.70 CPLX VL, PCAP VH',70);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.71 ACAP VH',71);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.75 RELY VL',75);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.82 AEXP MODP VH',82);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.83 TOOL VH',83);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.85 CPLX L',85);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.86 ACAP PCAP H',86);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.87 VIRT TURN L',87);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.88 RELY L',88);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.90 VEXP H',90);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.91 AEXP MODP TOOL H',91);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.94 DATA L',94);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','0.95 LEXP H',95);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.00 nominal',100);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.04 SCED H',104);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.06 STOR H',106);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.07 TURN H, LEXP L',107);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.08 DATA H, SCED L',108);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.10 VEXP MODP TOOL L, SCED VH',110);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.11 TIME H',111);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.13 AEXP L',113);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.14 LEXP VL',114);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.15 RELY CPLX VIRT H, TURN VH',115);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.16 DATA VH',116);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.17 PCAP L',117);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.19 ACAP L',119);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.21 STOR VH, VEXP VL',121);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.23 SCED VL',123);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.24 MODP TOOL VL',124);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.29 AEXP VL',129);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.30 CPLX TIME VIRT VH',130);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.40 RELY VH',140);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.42 PCAP VL',142);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.46 ACAP VL',146);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.56 STOR XH',156);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.65 CPLX XH',165);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COMO','1.66 TIME XH',166);
/* COM2: COCOMO-II scale factors: a rating with scale factor value SF is stored as 91 + 5 x SF
   (rounded), so the mean of the five row factors is 0.91 + 0.01 x the sum of the scale factors. */
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','0.91 all XH',91);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','0.96 FLEX TEAM VH',96);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','0.97 PREC VH',97);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','0.98 RESL VH',98);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','0.99 PMAT VH',99);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.01 FLEX H',101);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.02 TEAM H',102);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.03 PREC H',103);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.05 RESL H',105);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.06 FLEX N',106);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.07 TEAM N, PMAT H',107);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.10 PREC N',110);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.11 FLEX L',111);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.12 RESL N',112);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.13 TEAM L',113);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.14 PMAT N',114);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.16 PREC L, FLEX VL',116);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.18 TEAM VL',118);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.19 RESL L',119);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.22 PREC VL, PMAT L',122);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.26 RESL VL',126);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('COM2','1.30 PMAT VL',130);
/* FCPT: general system characteristics, degree of influence 0 to 5. */
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('FCPT','0 - no influence',0);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('FCPT','1 - incidental',100);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('FCPT','2 - moderate',200);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('FCPT','3 - average',300);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('FCPT','4 - significant',400);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('FCPT','5 - strong influence',500);
/* DAPT: data point influences, 0 (very poor) to 10 (excellent), 5 is average. */
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('DAPT','0 - very poor',0);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('DAPT','1',100);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('DAPT','2 - poor',200);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('DAPT','3',300);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('DAPT','4',400);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('DAPT','5 - average',500);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('DAPT','6',600);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('DAPT','7',700);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('DAPT','8 - good',800);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('DAPT','9',900);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('DAPT','10 - excellent',1000);
/* OBPT: object point influences, 0 to 10, 5 is average. */
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('OBPT','0 - very poor',0);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('OBPT','1',100);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('OBPT','2 - poor',200);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('OBPT','3',300);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('OBPT','4',400);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('OBPT','5 - average',500);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('OBPT','6',600);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('OBPT','7',700);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('OBPT','8 - good',800);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('OBPT','9',900);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('OBPT','10 - excellent',1000);
/* TEST: test point influences, 0 to 10, 5 is average. */
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('TEST','0 - very poor',0);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('TEST','1',100);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('TEST','2 - poor',200);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('TEST','3',300);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('TEST','4',400);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('TEST','5 - average',500);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('TEST','6',600);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('TEST','7',700);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('TEST','8 - good',800);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('TEST','9',900);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('TEST','10 - excellent',1000);
/* UPRJ: use case environmental factors, 0 to 5. */
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRJ','0 - none',0);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRJ','1 - very low',100);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRJ','2 - low',200);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRJ','3 - average',300);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRJ','4 - high',400);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRJ','5 - very high',500);
/* UPRD: use case technical factors, 0 to 5. */
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRD','0 - irrelevant',0);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRD','1 - minor',100);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRD','2 - moderate',200);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRD','3 - average',300);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRD','4 - significant',400);
insert into Influences_Value_Codes_L (Value_Code_Flt,Value_Code,Value_Value) values ('UPRD','5 - essential',500);
