/* Tables of the projects, of the experience and of the system's own bookkeeping.

   Every row of a measurement or factor table carries the Project_Index of the project it belongs
   to; no foreign key is declared, the program keeps the tables consistent itself. Columns declared
   CHAR(n) hold at most n characters. */

/* ProductProjects: one row per project. Project_Name is unique: creating and copying projects rely
   on the refusal of a second row with the same name. Overhead_Rate and Monthly_Personnel_Cost come
   last, where an upgraded older database has them too. */
create table ProductProjects (
  Project_Index AUTOINC,
  Project_Name CHAR(40),
  Product_Name_Long CHAR(40),
  Product_Name_Short CHAR(8),
  Product_Type CHAR(4),
  Project_Type CHAR(4),
  Project_Technology CHAR(4),
  Maximum_Effort INTEGER,
  Minimum_Effort INTEGER,
  Maximum_Time INTEGER,
  Minimum_Time INTEGER,
  Requirement_Change_Rate FLOAT,
  Nr_Locs INTEGER,
  Nr_Stmts INTEGER,
  Nr_Funct_Points INTEGER,
  Nr_Data_Points INTEGER,
  Nr_Objt_Points INTEGER,
  Nr_UseCase_Points INTEGER,
  Nr_Test_Points INTEGER,
  Nr_Error_Points INTEGER,
  FWD_Nr_Locs INTEGER,
  FWD_Nr_Stmts INTEGER,
  FWD_Nr_Funct_Points INTEGER,
  FWD_Nr_Data_Points INTEGER,
  FWD_Nr_Objt_Points INTEGER,
  FWD_Nr_UseCase_Points INTEGER,
  FWD_Nr_Test_Points INTEGER,
  FWD_Nr_Error_Points INTEGER,
  Complexity_Rate FLOAT,
  Quality_Rate FLOAT,
  Annual_Change_Rate FLOAT,
  Coverage_Rate FLOAT,
  Planned_Complexity_Rate FLOAT,
  Planned_Quality_Rate FLOAT,
  Planned_Annual_Change_Rat FLOAT,
  Planned_Coverage_Rate FLOAT,
  Nr_Components INTEGER,
  Nr_Procedures INTEGER,
  Nr_Procs_Tested INTEGER,
  Nr_Errors INTEGER,
  Nr_Files INTEGER,
  Nr_Records INTEGER,
  Nr_Data INTEGER,
  Nr_Data_tested INTEGER,
  Nr_Stmts_Tested INTEGER,
  Overhead_Rate FLOAT,
  Monthly_Personnel_Cost INTEGER);
create unique index ProductProjects_Name_I on ProductProjects (Project_Name);

/* Measurement tables: the parts of the system to be built. A name is unique within its project:
   a second row of the same name is refused as a key violation, which a measurement import logs. */
create table Actors (Project_Index INTEGER, Actor_Name CHAR(40), Actor_Type CHAR(4), Nr_Roles INTEGER, Nr_Views INTEGER, Change_Rate FLOAT, PRIMARY KEY (Project_Index, Actor_Name));

create table Use_Cases (
  Project_Index INTEGER,
  Use_Case_Name CHAR(40),
  Use_Case_Type CHAR(4),
  Nr_Paths INTEGER,
  Nr_Steps INTEGER,
  Nr_Inputs INTEGER,
  Nr_Outputs INTEGER,
  Change_Rate FLOAT,
  PRIMARY KEY (Project_Index, Use_Case_Name));

create table Objects (
  Project_Index INTEGER,
  Object_Name CHAR(40),
  Object_Type CHAR(4),
  Nr_Relations INTEGER,
  Nr_Methods INTEGER,
  Nr_Keys INTEGER,
  Nr_Attributes INTEGER,
  Change_Rate FLOAT,
  PRIMARY KEY (Project_Index, Object_Name));

create table Interfaces (
  Project_Index INTEGER,
  Interface_Name CHAR(40),
  Interface_Type CHAR(4),
  Nr_Sources INTEGER,
  Nr_Operations INTEGER,
  Nr_Arguments INTEGER,
  Nr_Results INTEGER,
  Change_Rate FLOAT,
  PRIMARY KEY (Project_Index, Interface_Name));

create table Components (
  Project_Index INTEGER,
  Component_Name CHAR(40),
  Component_Type CHAR(4),
  Nr_Locs INTEGER,
  Nr_Stmts INTEGER,
  Nr_Functs INTEGER,
  Nr_Branches INTEGER,
  Change_Rate FLOAT,
  PRIMARY KEY (Project_Index, Component_Name));

create table TestCases (
  Project_Index INTEGER,
  TestCase_Name CHAR(40),
  TestCase_Type CHAR(4),
  Nr_Arguments INTEGER,
  Nr_Results INTEGER,
  Nr_Objects INTEGER,
  Nr_Steps INTEGER,
  Change_Rate FLOAT,
  PRIMARY KEY (Project_Index, TestCase_Name));

/* Factor tables. Qualitys rows are identified by Internal_Index, which keeps them in the order they
   were entered. Influences has no key of its own: its rows come from the default rows and keep
   their order, the published order of each influence list. */
create table Qualitys (
  Project_Index INTEGER,
  Quality_Name CHAR(40),
  Internal_Index AUTOINC,
  Quality_Type CHAR(4),
  Weight INTEGER,
  Median_Score FLOAT,
  Planned_Score FLOAT,
  Actual_Score FLOAT,
  Adjustment_Factor FLOAT,
  W_Adjustment_Factor FLOAT,
  System_Field INTEGER);

create table Resources (
  Project_Index INTEGER,
  Resource_Name CHAR(40),
  Resource_Type CHAR(4),
  Dependability FLOAT,
  Availability FLOAT,
  Relative_Value FLOAT,
  Cost_Factor FLOAT,
  Adjustment_Factor FLOAT,
  PRIMARY KEY (Project_Index, Resource_Name));

create table Risks (
  Project_Index INTEGER,
  Risk_Name CHAR(40),
  Risk_Type CHAR(4),
  Risk_Weight INTEGER,
  Risk_Exposure FLOAT,
  Risk_Probability FLOAT,
  Risk_Reduction FLOAT,
  Risk_Factor FLOAT,
  Adj_Risk_Factor FLOAT,
  PRIMARY KEY (Project_Index, Risk_Name));

create table Influences (
  Project_Index INTEGER,
  Influence_Name CHAR(40),
  Influence_Type CHAR(4),
  Influence_Sub_Type CHAR(4),
  Influence_Weight FLOAT,
  Median_Influence FLOAT,
  Planned_Influence INTEGER,
  Actual_Influence INTEGER,
  Influence_Factor FLOAT);

/* Productivitys: the experience of finished projects, shared by all projects; one row per project
   name, size unit, project type and technology. Shown in the order of Nr_Units. */
create table Productivitys (
  Productivity_Name CHAR(40),
  Productivity_Type CHAR(4),
  Project_Type CHAR(4),
  Project_Technology CHAR(4),
  Nr_Units INTEGER,
  Nr_Person_Months FLOAT,
  Nr_Calender_Months INTEGER,
  Total_Costs INTEGER,
  PRIMARY KEY (Productivity_Name, Productivity_Type, Project_Type, Project_Technology));
create index Productivity_Nr_Units_I on Productivitys (Nr_Units);

/* DBVersion: a single row with the layout version. Tech_Storage: stored statements and stored
   lists, grouped by Bunch_Id; the rows of a group keep the order in which they were written. */
create table DBVersion (DataBaseVersion CHAR(3));
create table Tech_Storage (Bunch_Id CHAR(20), Statement_Text MEMO);
