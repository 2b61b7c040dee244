/* Projects_Type_L: kinds of project; the long names are the words that productivity CSV files may
   use */
create table Projects_Type_L (Project_Type_i INTEGER, Project_Type_Short CHAR(4), Project_Type_Long CHAR(15), PRIMARY KEY (Project_Type_i));
insert into Projects_Type_L (Project_Type_i,Project_Type_Short,Project_Type_Long) values (1,'PROT','Prototype');
insert into Projects_Type_L (Project_Type_i,Project_Type_Short,Project_Type_Long) values (2,'DEVL','Development');
insert into Projects_Type_L (Project_Type_i,Project_Type_Short,Project_Type_Long) values (3,'EVOL','Evolution');
insert into Projects_Type_L (Project_Type_i,Project_Type_Short,Project_Type_Long) values (4,'MIGR','Migration');
insert into Projects_Type_L (Project_Type_i,Project_Type_Short,Project_Type_Long) values (5,'INTG','Integration');

/* Project_Technology_L: development technologies; long names as productivity CSV files may write
   them */
create table Project_Technology_L (Project_Technology_i INTEGER, Project_Technology_Short CHAR(4), Project_Technology_Long CHAR(15), PRIMARY KEY (Project_Technology_i));
insert into Project_Technology_L (Project_Technology_i,Project_Technology_Short,Project_Technology_Long) values (1,'PROC','Procedural');
insert into Project_Technology_L (Project_Technology_i,Project_Technology_Short,Project_Technology_Long) values (2,'RELA','Relational');
insert into Project_Technology_L (Project_Technology_i,Project_Technology_Short,Project_Technology_Long) values (3,'OOPD','Object-oriented');
insert into Project_Technology_L (Project_Technology_i,Project_Technology_Short,Project_Technology_Long) values (4,'WEBB','Web-based');

/* Products_Type_L: kinds of product; the type selects the COCOMO-II multiplier and the time
   coefficient */
create table Products_Type_L (Product_Type_i INTEGER, Product_Type_Short CHAR(4), Product_Type_Long CHAR(15), PRIMARY KEY (Product_Type_i));
insert into Products_Type_L (Product_Type_i,Product_Type_Short,Product_Type_Long) values (1,'PC','Standalone-PC');
insert into Products_Type_L (Product_Type_i,Product_Type_Short,Product_Type_Long) values (2,'INTG','Integrated');
insert into Products_Type_L (Product_Type_i,Product_Type_Short,Product_Type_Long) values (3,'DIST','Distributed');
insert into Products_Type_L (Product_Type_i,Product_Type_Short,Product_Type_Long) values (4,'WEB','Internet');
insert into Products_Type_L (Product_Type_i,Product_Type_Short,Product_Type_Long) values (5,'REAL','Embedded');

/* Actors_Type_L: actor kinds and their weights in use case points: 3 for a person at a user
   interface, 2 for a system exchanging data through a protocol, 1 for a program interface. The
   long texts are those that upgraded older databases hold. */
create table Actors_Type_L (Actors_Name_i INTEGER, Actors_Name_Short CHAR(4), Actors_Name_Long CHAR(15), Actors_Weight INTEGER, PRIMARY KEY (Actors_Name_i));
insert into Actors_Type_L (Actors_Name_i,Actors_Name_Short,Actors_Name_Long,Actors_Weight) values (1,'REAL','RReal',3);
insert into Actors_Type_L (Actors_Name_i,Actors_Name_Short,Actors_Name_Long,Actors_Weight) values (2,'DATA','Data',2);
insert into Actors_Type_L (Actors_Name_i,Actors_Name_Short,Actors_Name_Long,Actors_Weight) values (3,'PROG','Prog',1);

/* Use_Cases_Type_L: kinds of use case, in the order of their object point weights (2, 4, 6, 8, 10,
   12) */
create table Use_Cases_Type_L (Use_Case_Name_i INTEGER, Use_Case_Name_Short CHAR(4), Use_Case_Name_Long CHAR(15), PRIMARY KEY (Use_Case_Name_i));
insert into Use_Cases_Type_L (Use_Case_Name_i,Use_Case_Name_Short,Use_Case_Name_Long) values (1,'BATC','Batch');
insert into Use_Cases_Type_L (Use_Case_Name_i,Use_Case_Name_Short,Use_Case_Name_Long) values (2,'ONLI','Online');
insert into Use_Cases_Type_L (Use_Case_Name_i,Use_Case_Name_Short,Use_Case_Name_Long) values (3,'DIST','Distributed');
insert into Use_Cases_Type_L (Use_Case_Name_i,Use_Case_Name_Short,Use_Case_Name_Long) values (4,'WEB','Web');
insert into Use_Cases_Type_L (Use_Case_Name_i,Use_Case_Name_Short,Use_Case_Name_Long) values (5,'SYST','System');
insert into Use_Cases_Type_L (Use_Case_Name_i,Use_Case_Name_Short,Use_Case_Name_Long) values (6,'REAL','Real-time');

/* Objects_Type_L: FILE counts as a logical file in function points, DATA and VIEW as data objects;
   every kind counts in data and object points */
create table Objects_Type_L (Object_Name_i INTEGER, Object_Name_Short CHAR(4), Object_Name_Long CHAR(15), PRIMARY KEY (Object_Name_i));
insert into Objects_Type_L (Object_Name_i,Object_Name_Short,Object_Name_Long) values (1,'FILE','File');
insert into Objects_Type_L (Object_Name_i,Object_Name_Short,Object_Name_Long) values (2,'DATA','Data table');
insert into Objects_Type_L (Object_Name_i,Object_Name_Short,Object_Name_Long) values (3,'VIEW','View');
insert into Objects_Type_L (Object_Name_i,Object_Name_Short,Object_Name_Long) values (4,'FORM','Form');
insert into Objects_Type_L (Object_Name_i,Object_Name_Short,Object_Name_Long) values (5,'REPT','Report');
insert into Objects_Type_L (Object_Name_i,Object_Name_Short,Object_Name_Long) values (6,'OBJT','Object');

/* Interfaces_Type_L: FILE counts as an external interface file in function points */
create table Interfaces_Type_L (Interface_Name_i INTEGER, Interface_Name_Short CHAR(4), Interface_Name_Long CHAR(15), PRIMARY KEY (Interface_Name_i));
insert into Interfaces_Type_L (Interface_Name_i,Interface_Name_Short,Interface_Name_Long) values (1,'FILE','File');
insert into Interfaces_Type_L (Interface_Name_i,Interface_Name_Short,Interface_Name_Long) values (2,'CALL','Program call');
insert into Interfaces_Type_L (Interface_Name_i,Interface_Name_Short,Interface_Name_Long) values (3,'MESG','Message');
insert into Interfaces_Type_L (Interface_Name_i,Interface_Name_Short,Interface_Name_Long) values (4,'SERV','Web service');
insert into Interfaces_Type_L (Interface_Name_i,Interface_Name_Short,Interface_Name_Long) values (5,'DBLK','Database link');
insert into Interfaces_Type_L (Interface_Name_i,Interface_Name_Short,Interface_Name_Long) values (6,'SCRN','Screen');

/* Components_Type_L: kinds of code component; a component without a type is not counted as code */
create table Components_Type_L (Component_Name_i INTEGER, Component_Name_Short CHAR(4), Component_Name_Long CHAR(15), PRIMARY KEY (Component_Name_i));
insert into Components_Type_L (Component_Name_i,Component_Name_Short,Component_Name_Long) values (1,'PROG','Program');
insert into Components_Type_L (Component_Name_i,Component_Name_Short,Component_Name_Long) values (2,'MODU','Module');
insert into Components_Type_L (Component_Name_i,Component_Name_Short,Component_Name_Long) values (3,'CLAS','Class');
insert into Components_Type_L (Component_Name_i,Component_Name_Short,Component_Name_Long) values (4,'PROC','Procedure');
insert into Components_Type_L (Component_Name_i,Component_Name_Short,Component_Name_Long) values (5,'LIBR','Library');
insert into Components_Type_L (Component_Name_i,Component_Name_Short,Component_Name_Long) values (6,'SCRP','Script');

/* TestCases_Type_L: kinds of test case */
create table TestCases_Type_L (TestCase_Name_i INTEGER, TestCase_Name_Short CHAR(4), TestCase_Name_Long CHAR(15), PRIMARY KEY (TestCase_Name_i));
insert into TestCases_Type_L (TestCase_Name_i,TestCase_Name_Short,TestCase_Name_Long) values (1,'UNIT','Unit test');
insert into TestCases_Type_L (TestCase_Name_i,TestCase_Name_Short,TestCase_Name_Long) values (2,'INTG','Integration');
insert into TestCases_Type_L (TestCase_Name_i,TestCase_Name_Short,TestCase_Name_Long) values (3,'SYST','System test');
insert into TestCases_Type_L (TestCase_Name_i,TestCase_Name_Short,TestCase_Name_Long) values (4,'ACPT','Acceptance');
insert into TestCases_Type_L (TestCase_Name_i,TestCase_Name_Short,TestCase_Name_Long) values (5,'REGR','Regression');
insert into TestCases_Type_L (TestCase_Name_i,TestCase_Name_Short,TestCase_Name_Long) values (6,'PERF','Performance');

/* Risks_Type_L: kinds of risk; ORG is the type of the default risk row */
create table Risks_Type_L (Risk_Name_i INTEGER, Risk_Name_Short CHAR(4), Risk_Name_Long CHAR(15), PRIMARY KEY (Risk_Name_i));
insert into Risks_Type_L (Risk_Name_i,Risk_Name_Short,Risk_Name_Long) values (1,'ORG','Organisational');
insert into Risks_Type_L (Risk_Name_i,Risk_Name_Short,Risk_Name_Long) values (2,'TECH','Technical');
insert into Risks_Type_L (Risk_Name_i,Risk_Name_Short,Risk_Name_Long) values (3,'REQU','Requirements');
insert into Risks_Type_L (Risk_Name_i,Risk_Name_Short,Risk_Name_Long) values (4,'SCHE','Schedule');
insert into Risks_Type_L (Risk_Name_i,Risk_Name_Short,Risk_Name_Long) values (5,'PERS','Personnel');
insert into Risks_Type_L (Risk_Name_i,Risk_Name_Short,Risk_Name_Long) values (6,'EXT','External');

/* Resources_Type_L: kinds of resource; PERS is the type of the default resource row */
create table Resources_Type_L (Resource_Name_i INTEGER, Resource_Name_Short CHAR(4), Resource_Name_Long CHAR(15), PRIMARY KEY (Resource_Name_i));
insert into Resources_Type_L (Resource_Name_i,Resource_Name_Short,Resource_Name_Long) values (1,'PERS','Personnel');
insert into Resources_Type_L (Resource_Name_i,Resource_Name_Short,Resource_Name_Long) values (2,'HARD','Hardware');
insert into Resources_Type_L (Resource_Name_i,Resource_Name_Short,Resource_Name_Long) values (3,'SOFT','Software');
insert into Resources_Type_L (Resource_Name_i,Resource_Name_Short,Resource_Name_Long) values (4,'TOOL','Tools');
insert into Resources_Type_L (Resource_Name_i,Resource_Name_Short,Resource_Name_Long) values (5,'SERV','Services');
insert into Resources_Type_L (Resource_Name_i,Resource_Name_Short,Resource_Name_Long) values (6,'FACI','Facilities');

/* Qualitys_Type_L: the eight quality characteristics of the ISO/IEC 25010 product quality model,
   and OTHR for entries of the user that belong to none of them. */
create table Qualitys_Type_L (Quality_Name_Short CHAR(4), Quality_Name_Long CHAR(25), PRIMARY KEY (Quality_Name_Short));
insert into Qualitys_Type_L (Quality_Name_Short,Quality_Name_Long) values ('FUNC','Functional suitability');
insert into Qualitys_Type_L (Quality_Name_Short,Quality_Name_Long) values ('PERF','Performance efficiency');
insert into Qualitys_Type_L (Quality_Name_Short,Quality_Name_Long) values ('COMP','Compatibility');
insert into Qualitys_Type_L (Quality_Name_Short,Quality_Name_Long) values ('USAB','Usability');
insert into Qualitys_Type_L (Quality_Name_Short,Quality_Name_Long) values ('RELI','Reliability');
insert into Qualitys_Type_L (Quality_Name_Short,Quality_Name_Long) values ('SECU','Security');
insert into Qualitys_Type_L (Quality_Name_Short,Quality_Name_Long) values ('MAIN','Maintainability');
insert into Qualitys_Type_L (Quality_Name_Short,Quality_Name_Long) values ('PORT','Portability');
insert into Qualitys_Type_L (Quality_Name_Short,Quality_Name_Long) values ('OTHR','Other');

/* Productivitys_Type_L: the size units of the experience table. */
create table Productivitys_Type_L (Productivity_Name_Short CHAR(4), Productivity_Name_Long CHAR(30), PRIMARY KEY (Productivity_Name_Short));
insert into Productivitys_Type_L (Productivity_Name_Short,Productivity_Name_Long) values ('KLOC','Thousand lines of code');
insert into Productivitys_Type_L (Productivity_Name_Short,Productivity_Name_Long) values ('KDSI','Thousand statements');
insert into Productivitys_Type_L (Productivity_Name_Short,Productivity_Name_Long) values ('FCPT','Function points');
insert into Productivitys_Type_L (Productivity_Name_Short,Productivity_Name_Long) values ('DAPT','Data points');
insert into Productivitys_Type_L (Productivity_Name_Short,Productivity_Name_Long) values ('OBPT','Object points');
insert into Productivitys_Type_L (Productivity_Name_Short,Productivity_Name_Long) values ('UCPT','Use case points');
insert into Productivitys_Type_L (Productivity_Name_Short,Productivity_Name_Long) values ('TEST','Test points');
insert into Productivitys_Type_L (Productivity_Name_Short,Productivity_Name_Long) values ('ERRO','Errors');

/* SizeUnits: the size units the COCOMO-II method offers, in the order of SizeUnits_i. KDSI keeps
   the long name "KDSI", which is also what a user without a stored choice starts with. */
create table SizeUnits (SizeUnits_i INTEGER, SizeUnits_Short CHAR(4), SizeUnits_Long CHAR(30), PRIMARY KEY (SizeUnits_i));
insert into SizeUnits (SizeUnits_i,SizeUnits_Short,SizeUnits_Long) values (1,'KDSI','KDSI');
insert into SizeUnits (SizeUnits_i,SizeUnits_Short,SizeUnits_Long) values (2,'FCPT','Function Points');
insert into SizeUnits (SizeUnits_i,SizeUnits_Short,SizeUnits_Long) values (3,'DAPT','Data Points');
insert into SizeUnits (SizeUnits_i,SizeUnits_Short,SizeUnits_Long) values (4,'OBPT','Object Points');
insert into SizeUnits (SizeUnits_i,SizeUnits_Short,SizeUnits_Long) values (5,'UCPT','Use Case Points');
insert into SizeUnits (SizeUnits_i,SizeUnits_Short,SizeUnits_Long) values (6,'TEST','Test Points');
