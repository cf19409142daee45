#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// The session record of a running program and the client municipality it
// serves. Every window reads these fields directly; the writers are few and
// named beside each field. The packed form handed to the outside
// formula-functions library is in InfoEmpacotado.h.

enum class TSistemaOperacional : quint8 { soWindows = 0, soLinux = 1 };

struct TEmpregador
{
    int Estabelecimento_Matriz = -1;
    int Estabelecimento_Logado = -1;
    int Estabelecimento_Filtro = -1;
    bool Gestao_Por_Estabelecimento = false;
    int Estabelecimento_ID_Para_Soma = 0;
    bool Usa_Api_Matricula = false;
    int Empregador_ID = -1;
};

struct TCliente
{
    QString ClienteExtenso;
    QString Municipio;
    QString Estado;
    QString Slogan;
    QString CNPJ;
    QByteArray Logotipo;      // picture data as stored in the client row
    QByteArray MarcaDAgua;
    QByteArray Selo_Correio;  // never filled
    QString Telefone;
    QString Fax;
    QString Email;
    QString Site;
    QString CNAE;
    int CD_SIAFI = 0;
    int FPAS = 0;
    int Codigo_IBGE = 0;
    int TipoOrgao = 0;
    bool Audesp = false;
    bool Sicom = false;
    bool Sigfis = false;

    // Sets the state audit-court flags from Estado and TipoOrgao: a body of
    // kind 6 reports to none of them.
    void DefinirTribunaisContas();
};

struct TInfo
{
    QString NomeComputador;
    QString Caminho;
    QString CaminhoDATA;
    QString CaminhoModulo;
    QString Modulo = QStringLiteral("DEF");
    QString ModuloExtenso = QStringLiteral("Default");
    QString Titulo2;
    QString Titulo3;
    int Cor = 0;
    QString VersaoExe;
    QString Usuario = QStringLiteral("Not Logged");
    QString NomeUsuario;
    int Codigo_Usuario = 0;
    QString Dominio;
    QString Competencia;
    QString Competencia_Ant;
    int Competencia_Status = 0;
    int Suplementar = -1;
    bool Editavel = true;
    TCliente Cliente;
    QString Driver = QStringLiteral("INTRBASE");
    QString Parceiro;
    bool UsaRojPessoa = false;
    bool UsaNovoAcesso = false;
    TSistemaOperacional SistemaOperacional = TSistemaOperacional::soWindows;
    QDate Data;               // server date at the last Inicializa
    bool RefreshPrincipal = true;
    QString Usuario_Documento;
    int Usuario_Chapa = 0;
    TEmpregador Empregador;
    bool SysAdmin = false;
    // The switch -PETLOG: the court clients write every message they send
    // and receive to the court message log.
    bool LogPeticionamento = false;
};

extern TInfo Info;

// Framework initialisation: computer name, program folder and the start
// values of Info and BancoSQL. Runs before any other code that reads them.
void InicializarFramework();

// soLinux when the environment holds a variable named DISPLAY (any case).
TSistemaOperacional DetectarSistemaOperacional();
