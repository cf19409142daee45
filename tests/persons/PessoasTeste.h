#pragma once

#include "BancoTeste.h"
#include "Info.h"
#include "RojPessoaFisica.h"

#include <QString>

#include <memory>

// A database with one state, one municipality and one street type, and the
// session of a clerk of this program.
class TTestePessoas : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Info.Codigo_Usuario = 80;
        Banco().Executar(QStringLiteral("insert into ROJ_ESTADO (ID_ESTADO, UF) values (98, 'ZZ')"));
        Banco().Executar(QStringLiteral(
            "insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO) values (9800001, 'VILA SÃO TESTE', 98)"));
        Banco().Executar(QStringLiteral(
            "insert into ROJ_TP_LOGRADOURO (ID_TP_LOGRADOURO, DS_TP_LOGRADOURO) values (901, 'RUA')"));
    }

    static void PreencherEndereco(TRojEndereco &endereco, const QString &logradouro)
    {
        endereco.SetIDTPLogradouro(901);
        endereco.SetIDMunicipio(9800001);
        endereco.SetDSLogradouro(logradouro);
        endereco.SetNREndereco(QStringLiteral("10"));
        endereco.SetBairro(QStringLiteral("CENTRO"));
        endereco.SetCEP(QStringLiteral("01001000"));
    }

    // A new natural person with one address for both roles, or none.
    static std::unique_ptr<TRojPessoaFisica> NovaFisica(const QString &nome, const QString &cpf, bool comEndereco)
    {
        auto pessoa = std::make_unique<TRojPessoaFisica>(-1);
        pessoa->SetNomeRazao(nome);
        pessoa->SetCPF(cpf);
        if (comEndereco) {
            PreencherEndereco(*pessoa->EnderecoPrincipal(), QStringLiteral("DAS FLORES"));
            pessoa->EnderecoPrincipal()->SetEntrega(1);
            pessoa->SetEnderecoEntrega(pessoa->EnderecoPrincipal());
        } else {
            pessoa->SetEnderecoPrincipal(nullptr);
            pessoa->SetEnderecoEntrega(nullptr);
        }
        return pessoa;
    }

    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
};

// Two CPFs and two CNPJs whose check digits hold.
inline const QString CpfA = QStringLiteral("52998224725");
inline const QString CpfB = QStringLiteral("11144477735");
inline const QString CnpjA = QStringLiteral("11222333000181");
