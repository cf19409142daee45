#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Novo Endereço": a new address of another municipality (a DRYX_ENDERECOS
// row). The state restricts the cities, the city the districts offered
// (a district may also be typed). "&Confirma" saves through
// IncluirEnderecoDeFora and closes when it was accepted.
class TF_Seleciona_Imovel_Inclui : public QDialog
{
    Q_OBJECT

public:
    TF_Seleciona_Imovel_Inclui(const QString &conexao, QWidget *pai = nullptr);

    // Pre-fills the choices (empty texts leave them open).
    void Preencher(const QString &uf, const QString &cidade, const QString &bairro);

    QComboBox *cbEstado = nullptr;
    QComboBox *cbCidade = nullptr;
    QComboBox *cbBairro = nullptr;   // editable
    QLineEdit *edNome = nullptr;
    QComboBox *cbPrefixo = nullptr;
    QComboBox *cbTitulo = nullptr;
    QPushButton *btConfirma = nullptr;
    QPushButton *btCancelar = nullptr;

    // After closing with OK: the new address's code, 0 when an inactive
    // one was reactivated; and what was chosen.
    int Codigo() const { return FCodigo; }
    QString UF() const;
    QString Cidade() const;
    QString Bairro() const;

private:
    void EstadoMudou();
    void CidadeMudou();
    void Confirmar();

    QString FConexao;
    int FCodigo = 0;
};
