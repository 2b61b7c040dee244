/* Creation script of a new Quorimet database.

   The statements run one by one against the new database; a statement the database refuses is
   skipped and the run goes on. Comments are written only in this slash-and-star form, every
   statement ends with a semicolon, and literals use single quotes (a quote inside a literal is
   doubled). A line "#include name" inserts the named file of this folder when the shipped script
   is built from this source.

   Contents, in order: the removal of the tables of an earlier run, the tables of the projects and
   of the experience, the code tables with their rows, the influence types and their value lists,
   the default rows that the factor windows give a project, and the layout version. */

/* A drop runs only when its table exists, so the script also works on an empty directory. */
drop table ProductProjects;
drop table Actors;
drop table Use_Cases;
drop table Objects;
drop table Interfaces;
drop table Components;
drop table TestCases;
drop table Qualitys;
drop table Resources;
drop table Risks;
drop table Influences;
drop table Productivitys;
drop table Projects_Type_L;
drop table Project_Technology_L;
drop table Products_Type_L;
drop table Actors_Type_L;
drop table Use_Cases_Type_L;
drop table Objects_Type_L;
drop table Interfaces_Type_L;
drop table Components_Type_L;
drop table TestCases_Type_L;
drop table Qualitys_Type_L;
drop table Resources_Type_L;
drop table Risks_Type_L;
drop table Influences_Type_L;
drop table Influences_Value_Codes_L;
drop table Productivitys_Type_L;
drop table SizeUnits;
drop table DBVersion;
drop table Tech_Storage;

#include tables.sql
#include code_tables.sql
#include influence_codes.sql
#include default_rows.sql

/* The layout this script builds is version 2.3: opening the database applies no upgrade. */
insert into DBVersion (DataBaseVersion) values ('2.3');
