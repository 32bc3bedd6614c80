// Selectable filter 1: the source lifted by "_ParamA", rounded to "_ParamC" levels per channel,
// and the source mixed back in by "_ParamB".
Shader "Hidden/ImageEffects/FilterPosterize" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_ParamA ("Lift", Float) = 0.05
		_ParamB ("Source kept", Float) = 0.2
		_ParamC ("Levels", Float) = 4
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _ParamA;
uniform highp float _ParamB;
uniform highp float _ParamC;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp vec3 q = floor (clamp (src.rgb + _ParamA, 0.0, 1.0) * _ParamC + 0.5) / _ParamC;
  gl_FragColor = vec4 (mix (q, src.rgb, _ParamB), src.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _ParamA;
uniform highp float _ParamB;
uniform highp float _ParamC;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp vec3 q = floor (clamp (src.rgb + _ParamA, 0.0, 1.0) * _ParamC + 0.5) / _ParamC;
  _glesFragColor = vec4 (mix (q, src.rgb, _ParamB), src.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
